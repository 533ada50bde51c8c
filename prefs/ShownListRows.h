#pragma once
// What a report list shows, row by row, so that a refill touches only the
// cells whose text changed.
#include <vector>

#include <wx/string.h>

class wxListCtrl;

class ShownListRows {
 public:
  using Row = std::vector<wxString>;

  // Makes the list show `rows`: rows are added or taken away at the end,
  // and a cell is set only when its text differs from what it shows.
  void Show(wxListCtrl& list, const std::vector<Row>& rows);
  // Show, frozen, then selects row `noted` again, or the first row when it
  // is gone. The caller shows the selected row itself, also when it stays
  // selected (which raises no event), and lets the selection's event pass
  // while Refilling().
  void Refill(wxListCtrl& list, const std::vector<Row>& rows, long noted);
  bool Refilling() const { return refilling; }
  size_t Count() const { return shown.size(); }

 private:
  std::vector<Row> shown;
  bool refilling = false;
};
