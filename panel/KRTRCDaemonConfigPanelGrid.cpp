// The group grid: its columns, their widths and its rows. A refresh reads
// what every row shows from the model, as a rebuild would, and then touches
// only the cells whose text or ball differs from what the grid shows.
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
#include "panel/KRTRCDaemonConfigPanel.h"

namespace {

// The grid owns the renderer it is given.
wxGridCellRenderer* NewBallRenderer(bool running) { return new wxBmpCellRenderer(running); }

}  // namespace

void KRTRCDaemonConfigPanel::ResetColumnVisibility() { columnVisible = DefaultColumnVisibility(IsOverviewPage()); }

void KRTRCDaemonConfigPanel::RebuildColumns() {
  grid->BeginBatch();
  if (grid->GetNumberCols() > 0) grid->DeleteCols(0, grid->GetNumberCols());
  grid->AppendCols(kGroupColumnCount);
  for (int column = 0; column < kGroupColumnCount; ++column)
    grid->SetColLabelValue(column, wxGetTranslation(GetGroupColumnLabel(unsigned(column))));
  grid->EndBatch();
  // The new columns hold no texts and no renderers.
  for (ShownRow& row : shownRows) row = ShownRow();
}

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
  // What wxGrid::AutoSizeColumn gives, from cached text widths: the widest
  // cell or the label, 10 pixels around it, at least the grid's minimum (no column has one of its own).
  wxClientDC dc(grid->GetGridWindow());
  int extent = 0;
  if (column == kColStatus) {
    for (const ShownRow& row : shownRows)
      if (row.ball >= 0) extent = std::max(extent, ballWidth);
  } else {
    dc.SetFont(grid->GetDefaultCellFont());
    for (const ShownRow& row : shownRows) extent = std::max(extent, cellWidths.Width(dc, row.texts[size_t(column)]));
  }
  dc.SetFont(grid->GetLabelFont());
  wxCoord labelWidth = 0;
  wxCoord labelHeight = 0;
  dc.GetMultiLineTextExtent(grid->GetColLabelValue(column), &labelWidth, &labelHeight);
  extent = std::max(extent, int(labelWidth));
  const int width = extent > 0 ? extent + 10 : grid->GetDefaultColSize();
  return std::max(width, grid->GetColMinimalAcceptableWidth());
}

void KRTRCDaemonConfigPanel::RefreshGrid() {
  std::vector<GroupRowView> rows;
  bool rebuilt = true;
  if (connection)
    rebuilt = ReadServiceRows(&rows);
  else
    ReadOverviewRows(&rows);
  // A rebuild used to drop every row, and the selection with it.
  if (rebuilt && grid->IsSelection()) grid->ClearSelection();
  if (ShowRows(rows) && rebuilt) FitToSize();
}

bool KRTRCDaemonConfigPanel::ReadServiceRows(std::vector<GroupRowView>* rows) {
  // The address is read before the model's lock is taken: the connection's
  // lock never nests inside a model lock.
  const std::string daemonText = GetAddressText(connection);
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return false;
  KRTLock hold(daemon.get());
  const size_t count = daemon->GetUnitGroupCount();
  if (shownRows.size() < count) daemon->SetRowsDirty(1);
  const bool rebuild = daemon->GetRowsDirty() != 0 || rebuildOwed;
  rebuildOwed = false;
  // Without a rebuild, rows past the last group stay as they are.
  rows->resize(rebuild ? count : std::max(count, shownRows.size()));
  for (size_t i = 0; i < rows->size(); ++i) {
    GroupRowView& row = (*rows)[i];
    if (!rebuild) {
      row.texts = shownRows[i].texts;
      row.running = shownRows[i].ball == 1;
    }
    if (i >= count) continue;
    const KRTUnitGroup* group = daemon->GetUnitGroup(i);
    if (rebuild) ReadGroupRowStatic(*group, daemonText, &row);
    ReadGroupRowDynamic(*daemon, *group, &row);
  }
  if (rebuild) daemon->SetRowsDirty(0);
  rowsPastGroups = rebuild ? 0 : rows->size() - count;
  return rebuild;
}

void KRTRCDaemonConfigPanel::ReadOverviewRows(std::vector<GroupRowView>* rows) {
  rowsPastGroups = 0;
  for (const KRTRef<KRTRemoteConnection>& service : host->GetRemoteControl()->GetConnections()) {
    if (!IsLoggedIn(service.get())) continue;
    const std::string daemonText = GetAddressText(service.get());
    KRTRef<KRTDaemon> daemon = ShareDaemon(service.get());
    if (!daemon) continue;
    KRTLock hold(daemon.get());
    for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i) {
      GroupRowView row;
      ReadGroupRowStatic(*daemon->GetUnitGroup(i), daemonText, &row);
      ReadGroupRowDynamic(*daemon, *daemon->GetUnitGroup(i), &row);
      rows->push_back(std::move(row));
    }
  }
}

bool KRTRCDaemonConfigPanel::ShowRows(const std::vector<GroupRowView>& rows) {
  bool changed = false;
  const int want = int(rows.size());
  const int have = grid->GetNumberRows();
  if (want != have) {
    grid->BeginBatch();
    if (want > have)
      grid->AppendRows(want - have);
    else
      grid->DeleteRows(want, have - want);
    grid->EndBatch();
    shownRows.resize(rows.size());
    changed = true;
  }
  // Rows past the service's last group keep their ball as well.
  const size_t live = rows.size() - rowsPastGroups;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int column = 0; column < kGroupColumnCount; ++column) {
      if (column == kColStatus) continue;
      if (shownRows[r].texts[size_t(column)] == rows[r].texts[size_t(column)]) continue;
      ShowCell(int(r), column, rows[r].texts[size_t(column)]);
      changed = true;
    }
    if (r < live && shownRows[r].ball != int(rows[r].running)) {
      ShowBall(int(r), rows[r].running);
      changed = true;
    }
  }
  return changed;
}

void KRTRCDaemonConfigPanel::ShowCell(int row, int column, const std::string& text) {
  grid->SetCellValue(row, column, ToDisplayText(text));
  shownRows[size_t(row)].texts[size_t(column)] = text;
}

void KRTRCDaemonConfigPanel::ShowBall(int row, bool running) {
  grid->SetCellRenderer(row, kColStatus, NewBallRenderer(running));
  shownRows[size_t(row)].ball = running ? 1 : 0;
}

void KRTRCDaemonConfigPanel::OnToggleColumn(wxCommandEvent& event) {
  const int column = event.GetId() - kToggleColumnMenuId;
  if (column < 0 || column >= kGroupColumnCount) return;
  columnVisible[size_t(column)] = !columnVisible[size_t(column)];
  RebuildColumns();
  MarkRowsDirty();
  RefreshGrid();
}

void KRTRCDaemonConfigPanel::OnResetColumns(wxCommandEvent&) {
  ResetColumnVisibility();
  RebuildColumns();
  MarkRowsDirty();
  RefreshGrid();
}

void KRTRCDaemonConfigPanel::MarkRowsDirty() {
  if (!connection) return;
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (daemon) daemon->SetRowsDirty(1);
}
