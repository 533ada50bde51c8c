/*
 * Serves the grid's cells from a GroupGridRows and tells the attached grid how the row count
 * changed on each update. Text cells come from the row's view; status cells get no text and
 * instead carry one of two shared ball attributes, picked by the row's running flag. The two
 * attributes live as long as the table, which holds one reference to each.
 */
#include "panel/GroupGridTable.h"

#include <wx/intl.h>

#include <wx/krtWx.h>

#include "common/ModelText.h"

namespace {

wxGridCellAttr* NewBallAttr(bool running) {
  auto* attr = new wxGridCellAttr();
  attr->SetRenderer(new wxBmpCellRenderer(running));  // the attribute owns it
  return attr;
}

}  // namespace

// Each attribute starts with one reference, the table's, which the destructor drops.
GroupGridTable::GroupGridTable() : runningBall(NewBallAttr(true)), stoppedBall(NewBallAttr(false)) {}

GroupGridTable::~GroupGridTable() {
  runningBall->DecRef();
  stoppedBall->DecRef();
}

void GroupGridTable::Update(std::vector<GridService> services, bool rebuild) {
  const size_t before = rows.RowCount();
  rows.Update(std::move(services), rebuild);
  const size_t after = rows.RowCount();
  wxGrid* grid = GetView();
  // Only the change in count is announced; with no grid attached there is no one to tell.
  if (grid == nullptr || after == before) return;
  if (after > before) {
    wxGridTableMessage appended(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, int(after - before));
    grid->ProcessTableMessage(appended);
  } else {
    // Deletion starts at the new count, so the trailing rows go: going from 10 rows to 7 deletes 3
    // rows from position 7.
    wxGridTableMessage deleted(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, int(after), int(before - after));
    grid->ProcessTableMessage(deleted);
  }
}

int GroupGridTable::GetNumberRows() { return int(rows.RowCount()); }

int GroupGridTable::GetNumberCols() { return kGroupColumnCount; }

wxString GroupGridTable::GetValue(int row, int col) {
  // The status column shows no text; its ball comes from GetAttr.
  if (row < 0 || col < 0 || col >= kGroupColumnCount || col == kColStatus) return wxString();
  return ToDisplayText(rows.Row(size_t(row)).view.texts[size_t(col)]);
}

wxString GroupGridTable::GetColLabelValue(int col) { return wxGetTranslation(GetGroupColumnLabel(unsigned(col))); }

wxGridCellAttr* GroupGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) {
  const bool cell = kind == wxGridCellAttr::Any || kind == wxGridCellAttr::Cell;
  if (!cell || col != kColStatus || row < 0 || size_t(row) >= rows.RowCount())
    return wxGridTableBase::GetAttr(row, col, kind);
  const GridRow& shown = rows.Row(size_t(row));
  // A row without a group gets no attribute of its own, so its status cell draws no ball.
  if (!shown.hasGroup) return nullptr;
  wxGridCellAttr* ball = shown.view.running ? runningBall : stoppedBall;
  ball->IncRef();  // the caller's
  return ball;
}
