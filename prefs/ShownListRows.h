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
  size_t Count() const { return shown.size(); }

 private:
  std::vector<Row> shown;
};
