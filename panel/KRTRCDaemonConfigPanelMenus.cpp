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

// Rebuilds the Overview's layout from the current connections, where a service counts as having
// groups only while it is logged in and has a daemon. ResolveOverviewRow then maps the row onto a
// service index, a group index and a page. Gives none when the row resolves to nothing or its
// group has gone since the rows were built.
std::optional<OverviewRowGroup> FindOverviewRow(PanelHost* host, int row) {
  std::vector<KRTRef<KRTRemoteConnection>> connections = host->GetRemoteControl()->GetConnections();
  std::vector<KRTRef<KRTDaemon>> daemons;
  std::vector<OverviewService> services;
  for (const KRTRef<KRTRemoteConnection>& connection : connections) {
    // A service that is not logged in gets a null daemon and zero groups. The three vectors stay
    // index-aligned, so target->service picks from both connections and daemons.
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

// The Overview builds its menu with servicePage false, so mayChangeGroups and running keep their
// defaults. A service page reads its login role and whether the clicked row's group is running.
void KRTRCDaemonConfigPanel::ShowRowMenu(int row, const wxPoint& at) {
  RowMenuInputs in;
  in.servicePage = connection != nullptr;
  in.row = row;
  if (in.servicePage) {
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
  GetPanelWindowProvider().ShowPopupMenu(this, &menu, at);
}

void KRTRCDaemonConfigPanel::OpenRow(int row) {
  // On a service page the row is edited in place. On the Overview the row is resolved to its
  // service, that service's tab is brought to the front and its page selects the group.
  if (connection) {
    // Return asks for the focused row, which need not be the selected one.
    EditGroupAt(row);
    return;
  }
  std::optional<OverviewRowGroup> found = FindOverviewRow(host, row);
  if (!found) return;
  for (PanelRow* panelRow : host->GetPanelRows()) {
    if (panelRow->GetConnection() != found->connection.get()) continue;
    host->GetNotebook()->SetSelection(size_t(found->page));
    // SelectGroupRow builds the page's controls if needed and catches up before selecting, since a
    // hidden page skipped the ticks' refreshes.
    if (KRTRCDaemonConfigPanel* page = panelRow->GetConfigPanel()) page->SelectGroupRow(int(found->groupIndex));
    return;
  }
}

void KRTRCDaemonConfigPanel::BindRowMenu() {
  // Each entry runs the action of the tool button of the same name on the
  // selection, which the right click made the clicked row alone.
  const std::pair<int, void (KRTRCDaemonConfigPanel::*)()> entries[] = {
      {kEditGroupMenuId, &KRTRCDaemonConfigPanel::EditSelectedGroup},
      {kDeleteGroupMenuId, &KRTRCDaemonConfigPanel::DeleteSelectedGroups},
      {kStartGroupMenuId, &KRTRCDaemonConfigPanel::StartSelectedGroups},
      {kStopGroupMenuId, &KRTRCDaemonConfigPanel::StopSelectedGroups},
      {kResetStatisticsMenuId, &KRTRCDaemonConfigPanel::ResetSelectedStatistics}};
  for (const auto& [id, action] : entries) {
    // The init-capture copies the binding, because a lambda cannot capture a structured binding
    // directly before C++20.
    const auto run = [this, action = action](wxCommandEvent&) { (this->*action)(); };
    Bind(wxEVT_MENU, run, id);
  }
}

void KRTRCDaemonConfigPanel::OnMenuStatusDetails(wxCommandEvent& event) {
  // The row is the id's offset from kStatusDetailsMenuId: for example, kStatusDetailsMenuId + 3
  // gives row 3. Ids outside the kMenuRowCount rows are ignored.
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
  // A single window is requested, but OpenCountedWindows still weighs it against the windows
  // already kept or waiting.
  if (group && MayShowStatusDetails(this, *group))
    OpenCountedWindows(WindowKind::kStatusDetails, {{false, group, service}});
}

void KRTRCDaemonConfigPanel::OnMenuStatisticsSummary(wxCommandEvent& event) {
  const int row = event.GetId() - kStatisticsSummaryMenuId;
  // Statistics summaries open only from a service page, so on the Overview this command does
  // nothing.
  if (!connection || row < 0 || row >= kMenuRowCount) return;
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  KRTRef<KRTUnitGroup> group = daemon ? GroupAtRow(*daemon, row) : KRTRef<KRTUnitGroup>();
  if (group)
    OpenCountedWindows(WindowKind::kStatisticsSummary, {{true, group, KRTRef<KRTRemoteConnection>::Share(connection)}});
}
