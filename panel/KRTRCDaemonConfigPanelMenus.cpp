// Right clicks and double clicks on the grid, and the commands of its two
// context menus.
#include <wx/menu.h>

#include <wx/krtWx.h>

#include "common/MessageBoxes.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupGridColumns.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/OverviewRows.h"
#include "panel/PageActions.h"
#include "panel/PanelWindows.h"
#include "panel/RowMenu.h"
#include "panel/ToolButtonStates.h"

namespace {

// What an Overview row stands for, looked up afresh: the services may have
// changed since the rows were built.
struct OverviewRowGroup {
  KRTRef<KRTRemoteConnection> connection;
  KRTRef<KRTUnitGroup> group;
  size_t groupIndex = 0;
  int page = 0;
};

std::optional<OverviewRowGroup> FindOverviewRow(PanelHost* host, int row) {
  std::vector<KRTRef<KRTRemoteConnection>> connections = host->GetRemoteControl()->GetConnections();
  std::vector<KRTRef<KRTDaemon>> daemons;
  std::vector<OverviewService> services;
  for (const KRTRef<KRTRemoteConnection>& connection : connections) {
    KRTRef<KRTDaemon> daemon = IsLoggedIn(connection.get()) ? ShareDaemon(connection.get()) : KRTRef<KRTDaemon>();
    services.push_back({bool(daemon), daemon ? daemon->GetUnitGroupCount() : 0});
    daemons.push_back(daemon);
  }
  std::optional<OverviewRowTarget> target = ResolveOverviewRow(services, row);
  if (!target) return std::nullopt;
  KRTRef<KRTUnitGroup> group = GroupAtRow(*daemons[target->service], int(target->groupIndex));
  if (!group) return std::nullopt;
  return OverviewRowGroup{connections[target->service], group, target->groupIndex, target->page};
}

}  // namespace

void KRTRCDaemonConfigPanel::OnGridCellRightClick(wxGridEvent& event) {
  event.Skip();
  const int row = event.GetRow();
  RowMenuInputs in;
  in.servicePage = connection != nullptr;
  in.row = row;
  if (in.servicePage) {
    grid->ClearSelection();
    grid->SelectRow(row);
    in.mayChangeGroups = MayChangeGroups(LoginRole(connection));
    if (KRTRef<KRTDaemon> daemon = ShareDaemon(connection)) {
      KRTRef<KRTUnitGroup> group = GroupAtRow(*daemon, row);
      in.running = group && group->IsRunning();
    }
  }
  wxMenu menu;
  for (const RowMenuEntry& entry : BuildRowMenu(in)) {
    if (!entry.label) {
      menu.AppendSeparator();
      continue;
    }
    menu.Append(entry.id, entry.label);
    menu.Enable(entry.id, entry.enabled);
  }
  GetPanelWindowProvider().ShowPopupMenu(this, &menu);
}

void KRTRCDaemonConfigPanel::OnGridLabelRightClick(wxGridEvent& event) {
  event.Skip();
  wxMenu menu;
  for (int column = 0; column < kGroupColumnCount; ++column) {
    menu.AppendCheckItem(kToggleColumnMenuId + column, wxString::Format("%s", GetGroupColumnLabel(column)));
    menu.Check(kToggleColumnMenuId + column, columnVisible[column]);
  }
  menu.AppendSeparator();
  menu.Append(kResetColumnsMenuId, "Reset");
  GetPanelWindowProvider().ShowPopupMenu(this, &menu);
}

void KRTRCDaemonConfigPanel::OnGridCellDoubleClick(wxGridEvent& event) {
  if (connection) {
    // The click that began the double click selected the row.
    EditSelectedGroup();
    return;
  }
  std::optional<OverviewRowGroup> found = FindOverviewRow(host, event.GetRow());
  if (!found) return;
  for (PanelRow* row : host->GetPanelRows()) {
    if (row->GetConnection() != found->connection.get()) continue;
    host->GetNotebook()->SetSelection(size_t(found->page));
    if (KRTRCDaemonConfigPanel* page = row->GetConfigPanel()) page->SelectGroupRow(int(found->groupIndex));
    return;
  }
}

void KRTRCDaemonConfigPanel::OnMenuEditGroup(wxCommandEvent&) { EditSelectedGroup(); }

void KRTRCDaemonConfigPanel::OnMenuDeleteGroup(wxCommandEvent&) { DeleteSelectedGroups(); }

void KRTRCDaemonConfigPanel::OnMenuStartGroup(wxCommandEvent&) { StartSelectedGroups(); }

void KRTRCDaemonConfigPanel::OnMenuStopGroup(wxCommandEvent&) { StopSelectedGroups(); }

void KRTRCDaemonConfigPanel::OnMenuResetStatistics(wxCommandEvent&) { ResetSelectedStatistics(); }

void KRTRCDaemonConfigPanel::OnMenuStatusDetails(wxCommandEvent& event) {
  const int row = event.GetId() - kStatusDetailsMenuId;
  if (row < 0 || row >= kMenuRowCount) return;
  KRTRef<KRTUnitGroup> group;
  KRTRef<KRTRemoteConnection> service;
  if (connection) {
    if (KRTRef<KRTDaemon> daemon = ShareDaemon(connection)) group = GroupAtRow(*daemon, row);
    service = KRTRef<KRTRemoteConnection>::Share(connection);
  } else if (std::optional<OverviewRowGroup> found = FindOverviewRow(host, row)) {
    group = found->group;
    service = found->connection;
  }
  if (group && MayShowStatusDetails(this, *group))
    OpenCountedWindows(WindowKind::kStatusDetails, {{false, group, service}});
}

void KRTRCDaemonConfigPanel::OnMenuStatisticsSummary(wxCommandEvent& event) {
  const int row = event.GetId() - kStatisticsSummaryMenuId;
  if (!connection || row < 0 || row >= kMenuRowCount) return;
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  KRTRef<KRTUnitGroup> group = daemon ? GroupAtRow(*daemon, row) : KRTRef<KRTUnitGroup>();
  if (group)
    OpenCountedWindows(WindowKind::kStatisticsSummary, {{true, group, KRTRef<KRTRemoteConnection>::Share(connection)}});
}
