#pragma once
// The parts of the PTP pages that the PTP rules show and hide: a row or
// block (sizer) or a single control inside a row (window). Each page keeps
// its parts here as it builds them; the rules' outcome is applied to every
// part there is.
#include <array>
#include <cstddef>
#include <type_traits>

#include "editor/PtpVisibility.h"

class PageHost;
class wxSizer;
class wxWindow;

class PtpShownParts {
 public:
  // Gives the row back as the page's own type, so that the page keeps it as
  // it builds it.
  template <class Row, std::enable_if_t<std::is_convertible_v<Row*, wxSizer*>, int> = 0>
  Row* Keep(PtpShown which, Row* row) {
    rows[size_t(which)] = row;
    return row;
  }
  void Keep(PtpShown which, wxWindow* window);
  wxSizer* Row(PtpShown which) const { return rows[size_t(which)]; }

  // Touches only the parts whose state differs, rows first: a row shown
  // again shows all its controls, which the second pass sorts out. Each
  // page touched is laid out again.
  void Apply(const PtpVisibility& visibility, PageHost& host) const;

 private:
  std::array<wxSizer*, size_t(PtpShown::Count)> rows{};
  std::array<wxWindow*, size_t(PtpShown::Count)> windows{};
};
