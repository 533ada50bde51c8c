// The group grid: its columns, their widths, its rows and its tooltips. The
// grid draws from the page's table (GroupGridTable), which reads from the
// model only the rows drawn; a refresh reads the rows in view again and
// redraws only their cells that changed, so that a tick costs what the grid
// shows, however many groups the services hold.
#include <wx/dcclient.h>
#include <wx/grid.h>

#include <algorithm>

#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupGridTable.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PageActions.h"

void KRTRCDaemonConfigPanel::ResetColumnVisibility() { columnVisible = DefaultColumnVisibility(IsOverviewPage()); }

void KRTRCDaemonConfigPanel::OnSize(wxSizeEvent&) {
  if (!built) return;  // laid out when its controls come
  // A page behind others is laid out when it comes to the front: the
  // notebook sizes every page whenever a page comes or goes.
  if (!IsCurrentPage()) {
    layoutOwed = true;
    return;
  }
  FitToSize();
}

void KRTRCDaemonConfigPanel::FitToSize() {
  Layout();
  FitColumns();
}

void KRTRCDaemonConfigPanel::FitColumns() {
  if (grid == nullptr || grid->GetNumberCols() == 0) return;
  measuredReads = table->Rows().FirstReads();
  std::vector<int> autoWidths(size_t(grid->GetNumberCols()), 0);
  for (int column = 0; column < grid->GetNumberCols() && column < kGroupColumnCount; ++column)
    if (columnVisible[size_t(column)]) autoWidths[size_t(column)] = AutoColumnWidth(column);
  const std::vector<int> widths = ComputeGroupColumnWidths(autoWidths, columnVisible, grid->GetClientSize().GetWidth());
  bool batch = false;
  for (size_t column = 0; column < widths.size(); ++column) {
    if (grid->GetColSize(int(column)) == widths[column]) continue;
    if (!batch) grid->BeginBatch();
    batch = true;
    grid->SetColSize(int(column), widths[column]);
  }
  if (batch) grid->EndBatch();
}

int KRTRCDaemonConfigPanel::AutoColumnWidth(int column) {
  // What wxGrid::AutoSizeColumn gives, over the rows read since the last
  // rebuild (those in view, and those scrolled past), from cached text
  // widths: the widest cell or the label, 10 pixels around it, at least the
  // grid's minimum (no column has one of its own).
  wxClientDC dc(grid->GetGridWindow());
  int extent = 0;
  if (column == kColStatus) {
    table->Rows().ForEachReadRow([&](const GridRow& row) {
      if (row.hasGroup) extent = ballWidth;
    });
  } else {
    dc.SetFont(grid->GetDefaultCellFont());
    table->Rows().ForEachReadRow(
        [&](const GridRow& row) { extent = std::max(extent, cellWidths.Width(dc, row.view.texts[size_t(column)])); });
  }
  dc.SetFont(grid->GetLabelFont());
  extent = std::max(extent, labelWidths.Width(dc, GetGroupColumnLabel(unsigned(column))));
  const int width = extent > 0 ? extent + 10 : grid->GetDefaultColSize();
  return std::max(width, grid->GetColMinimalAcceptableWidth());
}

void KRTRCDaemonConfigPanel::RefreshGrid() {
  std::vector<GridService> services;
  const bool rebuild = connection ? ReadServiceRows(&services) : ReadOverviewRows(&services);
  const int rowsBefore = grid->GetNumberRows();
  table->Update(std::move(services), rebuild);
  if (rebuild) KeepSelectionOverRebuild();
  const bool changed = ShowChangedCells() || grid->GetNumberRows() != rowsBefore;
  // Columns fit what the rebuilt rows hold, and widen for rows that came
  // into view since.
  if (rebuild && changed)
    FitToSize();
  else if (table->Rows().FirstReads() != measuredReads)
    FitColumns();
}

bool KRTRCDaemonConfigPanel::ReadServiceRows(std::vector<GridService>* services) {
  // The address is read before the model's lock is taken: the connection's
  // lock never nests inside a model lock.
  const std::string daemonText = GetAddressText(connection);
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return true;  // no groups: no rows
  KRTLock hold(daemon.get());
  const size_t count = daemon->GetUnitGroupCount();
  // Groups the grid has no rows for are new: the rows are built again.
  const bool rebuild = daemon->GetRowsDirty() != 0 || rebuildOwed || count > table->Rows().RowCount();
  rebuildOwed = false;
  if (rebuild) daemon->SetRowsDirty(0);
  services->push_back({daemon, daemonText, count});
  return rebuild;
}

bool KRTRCDaemonConfigPanel::ReadOverviewRows(std::vector<GridService>* services) {
  for (const KRTRef<KRTRemoteConnection>& service : host->GetRemoteControl()->GetConnections()) {
    if (!IsLoggedIn(service.get())) continue;
    std::string daemonText = GetAddressText(service.get());
    KRTRef<KRTDaemon> daemon = ShareDaemon(service.get());
    if (!daemon) continue;
    const size_t count = daemon->GetUnitGroupCount();
    services->push_back({std::move(daemon), std::move(daemonText), count});
  }
  // The services and their groups come and go without a flag of their own:
  // every refresh rebuilds the Overview's rows.
  return true;
}

bool KRTRCDaemonConfigPanel::ShowChangedCells() {
  const std::optional<std::pair<size_t, size_t>> shown = RowsInView();
  if (!shown) return false;
  const std::vector<GridCell> changed = table->Rows().Refresh(shown->first, shown->second);
  for (const GridCell& cell : changed) {
    const int row = int(cell.row);
    // The grid keeps the attribute it looked up last; a ball's is the row's
    // state.
    if (cell.column == kColStatus) grid->RefreshAttr(row, cell.column);
    grid->RefreshBlock(row, cell.column, row, cell.column);
  }
  return !changed.empty();
}

std::optional<std::pair<size_t, size_t>> KRTRCDaemonConfigPanel::RowsInView() const {
  if (grid->GetNumberRows() == 0) return std::nullopt;
  const int top = grid->CalcUnscrolledPosition(wxPoint(0, 0)).y;
  const int height = std::max(grid->GetGridWindow()->GetClientSize().GetHeight(), 1);
  const int first = grid->YToRow(top, true);
  const int last = grid->YToRow(top + height - 1, true);
  if (first < 0 || last < first) return std::nullopt;
  return std::make_pair(size_t(first), size_t(last));
}

void KRTRCDaemonConfigPanel::FollowGroup(KRTUnitGroup* group, bool scrollTo) {
  followed = KRTRef<KRTUnitGroup>::Share(group);
  scrollToFollowed = scrollTo;
  followedSelection = SelectedRowsAscending(grid);
}

void KRTRCDaemonConfigPanel::KeepSelectionOverRebuild() {
  // A rebuild drops the selection, as it always has, but for a group the
  // user has just added or edited: that one is selected wherever its row
  // now stands, until the user selects something else.
  const bool following = followed && SelectedRowsAscending(grid) == followedSelection;
  if (grid->IsSelection()) grid->ClearSelection();
  if (!following) {
    followed = KRTRef<KRTUnitGroup>();
    return;
  }
  const std::optional<size_t> row = table->Rows().RowOf(followed.get());
  if (!row) {
    // An added group is not among the rows until the model has it; an
    // edited one that has gone is followed no longer.
    if (!followedSelection.empty()) followed = KRTRef<KRTUnitGroup>();
    followedSelection.clear();
    return;
  }
  grid->SelectRow(int(*row));
  followedSelection = {int(*row)};
  if (scrollToFollowed) grid->MakeCellVisible(int(*row), std::max(grid->GetFirstFullyVisibleColumn(), 0));
  scrollToFollowed = false;
}

void KRTRCDaemonConfigPanel::OnGridMotion(wxMouseEvent& event) {
  event.Skip();
  const wxPoint at = grid->CalcUnscrolledPosition(event.GetPosition());
  ShowCellTooltip(grid->YToRow(at.y), grid->XToCol(at.x));
}

void KRTRCDaemonConfigPanel::OnGridLeave(wxMouseEvent& event) {
  event.Skip();
  ShowCellTooltip(-1, -1);
}

void KRTRCDaemonConfigPanel::ShowCellTooltip(int row, int column) {
  std::string tip;
  if (row >= 0 && row < grid->GetNumberRows() && column >= 0 && column < kGroupColumnCount && column != kColStatus) {
    const std::string text = table->Rows().Row(size_t(row)).view.texts[size_t(column)];
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetDefaultCellFont());
    tip = CutCellTooltip(text, cellWidths.Width(dc, text), grid->GetColSize(column));
  }
  if (tip == shownTooltip) return;
  shownTooltip = tip;
  if (tip.empty())
    grid->GetGridWindow()->UnsetToolTip();
  else
    grid->GetGridWindow()->SetToolTip(ToDisplayText(tip));
}

void KRTRCDaemonConfigPanel::OnToggleColumn(wxCommandEvent& event) {
  const int column = event.GetId() - kToggleColumnMenuId;
  if (column < 0 || column >= kGroupColumnCount) return;
  columnVisible[size_t(column)] = !columnVisible[size_t(column)];
  MarkRowsDirty();
  RefreshGrid();
}

void KRTRCDaemonConfigPanel::OnResetColumns(wxCommandEvent&) {
  ResetColumnVisibility();
  MarkRowsDirty();
  RefreshGrid();
}

void KRTRCDaemonConfigPanel::MarkRowsDirty() {
  if (!connection) return;
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (daemon) daemon->SetRowsDirty(1);
}
