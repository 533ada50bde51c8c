// The group grid's keys, as a list of rows takes them: the arrows, Page Up
// and Down, Home and End move the selection (Shift extends it from where it
// began, Ctrl moves only the focus), the focused row scrolled into view;
// Return opens the focused row as a double click does, Delete deletes the
// selected groups after the page's question, the menu key and Shift+F10
// open the row menu at the focused row, Ctrl+A selects every row and Ctrl+C
// copies the selected rows' texts. The Overview keeps no selection: there
// the keys move the focus.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

#include <wx/krtWx.h>

#include "common/ModelText.h"
#include "panel/GroupGrid.h"
#include "panel/GroupGridTable.h"

void GroupGrid::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  if (OnMoveKey(event)) return;
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && modifiers == wxMOD_NONE) {
    if (grid->GetGridCursorRow() >= 0) actions.open(grid->GetGridCursorRow());
  } else if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && modifiers == wxMOD_NONE) {
    if (!IsOverview()) actions.remove();
  } else if ((key == WXK_MENU || key == WXK_WINDOWS_MENU) || (key == WXK_F10 && modifiers == wxMOD_SHIFT)) {
    ShowMenuAtFocus();
  } else if (key == 'A' && modifiers == wxMOD_CONTROL) {
    SelectAllRows();
  } else if (key == 'C' && modifiers == wxMOD_CONTROL) {
    CopySelectedRows();
  } else {
    event.Skip();
  }
}

bool GroupGrid::OnMoveKey(const wxKeyEvent& event) {
  const int rows = grid->GetNumberRows();
  const int focused = grid->GetGridCursorRow();
  // A page of rows: those the grid shows whole, less one kept in sight.
  const int page =
      std::max(grid->GetGridWindow()->GetClientSize().GetHeight() / std::max(grid->GetDefaultRowSize(), 1) - 1, 1);
  int row = focused;
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP: row = focused - 1; break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: row = focused + 1; break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: row = focused - page; break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: row = focused + page; break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: row = 0; break;
    case WXK_END:
    case WXK_NUMPAD_END: row = rows - 1; break;
    default: return false;
  }
  if (rows == 0) return true;
  const int modifiers = event.GetModifiers() & (wxMOD_CONTROL | wxMOD_SHIFT);
  const KeyMove move = modifiers & wxMOD_SHIFT      ? KeyMove::kExtend
                       : modifiers == wxMOD_CONTROL ? KeyMove::kFocus
                                                    : KeyMove::kSelect;
  MoveFocus(std::clamp(row, 0, rows - 1), move);
  return true;
}

void GroupGrid::MoveFocus(int row, KeyMove move) {
  const int from = grid->GetGridCursorRow();
  movingByKey = true;
  grid->SetGridCursor(row, std::max(grid->GetGridCursorCol(), 0));
  movingByKey = false;
  if (!IsOverview() && move != KeyMove::kFocus) {
    if (move == KeyMove::kSelect || anchorRow < 0 || anchorRow >= grid->GetNumberRows())
      anchorRow = move == KeyMove::kSelect ? row : std::max(from, 0);
    std::vector<size_t> rows;
    for (int at = std::min(anchorRow, row); at <= std::max(anchorRow, row); ++at) rows.push_back(size_t(at));
    SelectRows(rows);
  }
  grid->MakeCellVisible(row, std::max(grid->GetFirstFullyVisibleColumn(), 0));
}

void GroupGrid::ShowMenuAtFocus() {
  const int row = grid->GetGridCursorRow();
  if (row < 0 || row >= grid->GetNumberRows()) return;
  grid->MakeCellVisible(row, std::max(grid->GetFirstFullyVisibleColumn(), 0));
  // As a right click on the row: the menu's entries act on it alone.
  if (!IsOverview()) SelectRowAlone(row);
  const wxRect cell = grid->CellToRect(row, std::max(grid->GetFirstFullyVisibleColumn(), 0));
  const wxPoint below = grid->CalcScrolledPosition(cell.GetBottomLeft());
  actions.menu(row, menuOwner->ScreenToClient(grid->GetGridWindow()->ClientToScreen(below)));
}

void GroupGrid::SelectAllRows() {
  if (IsOverview() || grid->GetNumberRows() == 0) return;
  std::vector<size_t> rows(size_t(grid->GetNumberRows()));
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = row;
  SelectRows(rows);
}

void GroupGrid::CopySelectedRows() {
  GroupRows rows = SelectedRows();
  if (rows.empty() && grid->GetGridCursorRow() >= 0) rows.push_back(grid->GetGridCursorRow());
  if (rows.empty()) return;
  std::vector<GroupRowView> views;
  views.reserve(rows.size());
  for (int row : rows) views.push_back(table->Rows().Row(size_t(row)).view);
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(ToDisplayText(CopiedRowsText(views, columnVisible))));
  wxTheClipboard->Close();
}
