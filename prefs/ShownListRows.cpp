/*
 * Keeps a mirror of the rows a wxListCtrl shows, so Show can compare new rows against it and set
 * only the cells that changed. Refill wraps Show in Freeze and Thaw, then selects a row again
 * while the refilling flag is raised.
 */
#include "prefs/ShownListRows.h"

#include <wx/listctrl.h>

void ShownListRows::Show(wxListCtrl& list, const std::vector<Row>& rows) {
  // Someone else may have changed the list: start again from what it holds.
  if (size_t(list.GetItemCount()) != shown.size()) {
    list.DeleteAllItems();
    shown.clear();
  }
  // An empty row set clears the list; DeleteAllItems is skipped when nothing is shown.
  if (rows.empty()) {
    if (!shown.empty()) list.DeleteAllItems();
    shown.clear();
    return;
  }
  while (shown.size() > rows.size()) {
    list.DeleteItem(long(shown.size() - 1));
    shown.pop_back();
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // Rows past the mirror's end are appended: the first column through InsertItem, the others
    // through SetItem.
    if (i == shown.size()) {
      list.InsertItem(long(i), row.empty() ? wxString() : row[0]);
      for (size_t column = 1; column < row.size(); ++column) list.SetItem(long(i), int(column), row[column]);
      shown.push_back(row);
      continue;
    }
    Row& was = shown[i];
    was.resize(row.size());
    for (size_t column = 0; column < row.size(); ++column) {
      if (was[column] == row[column]) continue;
      list.SetItem(long(i), int(column), row[column]);
      was[column] = row[column];
    }
  }
}

void ShownListRows::Refill(wxListCtrl& list, const std::vector<Row>& rows, long noted) {
  list.Freeze();
  Show(list, rows);
  const long count = list.GetItemCount();
  if (count > 0) {
    refilling = true;
    // A noted index out of range falls back to row 0. For example, -1, or 7 with 5 rows, both
    // select row 0.
    list.SetItemState(noted >= 0 && noted < count ? noted : 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    refilling = false;
  }
  list.Thaw();
}
