/*
 * Helpers for the page's command handlers that reach a service's model through ShareDaemon and
 * hold a KRTLock while they read the model or the connection. A page with a connection is a
 * service's page, and one without is the Overview page, which walks every logged-in connection of
 * the host's remote control. Status-details requests stop at kStatusDetailsUnitLimit. Opened
 * windows go into the page's status or summary lists, and the close helpers later pick windows
 * from those lists by the group they show.
 */
#include "panel/PageActions.h"

#include <algorithm>

#include <wx/krtWx.h>

#include "common/DialogShell.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupFileActions.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "panel/RowMenu.h"
#include "panel/ToolButtonStates.h"

std::vector<KRTRef<KRTUnitGroup>> GroupsToSum(const KRTRCDaemonConfigPanel& page) {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  if (KRTRemoteConnection* connection = page.GetConnection()) {
    KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
    if (!daemon) return groups;
    const GroupRows rows = page.SelectedGroupRows();
    // With no row selected, the sum covers every group of this service.
    if (rows.empty()) return ShareUnitGroups(*daemon);
    for (int row : rows) {
      // A row that yields no group is skipped, so the result can be shorter than the selection.
      if (KRTRef<KRTUnitGroup> group = GroupAtRow(*daemon, row)) groups.push_back(group);
    }
    return groups;
  }
  for (const KRTRef<KRTRemoteConnection>& service : page.GetHost()->GetRemoteControl()->GetConnections()) {
    // Services that are not logged in, or that have no model, add nothing.
    KRTRef<KRTDaemon> daemon = IsLoggedIn(service.get()) ? ShareDaemon(service.get()) : KRTRef<KRTDaemon>();
    if (!daemon) continue;
    for (KRTRef<KRTUnitGroup>& group : ShareUnitGroups(*daemon)) groups.push_back(std::move(group));
  }
  return groups;
}

KRTRef<KRTUnitGroup> GroupAtRow(const KRTDaemon& daemon, int row) {
  KRTLock hold(&daemon);
  // The lock is held across the lookup and the share. A negative row shares null, which gives an
  // empty reference.
  return KRTRef<KRTUnitGroup>::Share(row < 0 ? nullptr : daemon.GetUnitGroup(size_t(row)));
}

KRTRef<KRTDaemon> ChangeableDaemon(const KRTRemoteConnection* connection) {
  // A null connection, as on the Overview page, or a role that MayChangeGroups refuses, yields an
  // empty reference without touching the model.
  if (!connection || !MayChangeGroups(LoginRole(connection))) return KRTRef<KRTDaemon>();
  return ShareDaemon(connection);
}

int32_t LoginRole(const KRTRemoteConnection* connection) {
  KRTLock hold(connection);
  const KRTRemoteUser* user = connection->GetUser();
  // A connection with no user counts as kKRTRoleAdministrator.
  return user ? user->GetRole() : kKRTRoleAdministrator;
}

bool CheckUsableInterfaces(wxWindow* asking, const KRTRemoteConnection* connection, const KRTDaemon& daemon) {
  if (daemon.GetInterfaceCount() > 0) return true;
  ShowErrorBox(asking, wxString::Format("Could not detect usable\nnetwork interfaces of\n'%s'.",
                                        ToDisplayText(GetAddressText(connection))));
  return false;
}

void ShowStatusDetailsRefused(wxWindow* asking) {
  ShowErrorBox(asking, "Status Details are not available\nfor groups bigger than 1000 units.\n", "Stop");
}

bool MayShowStatusDetails(wxWindow* asking, const KRTUnitGroup& group) {
  // The limit itself is allowed: a group of exactly 1000 units passes, and one of 1001 is refused.
  if (group.GetUnitCount() <= kStatusDetailsUnitLimit) return true;
  ShowStatusDetailsRefused(asking);
  return false;
}

std::deque<WindowRequest> SelectedRowWindows(WindowKind kind, const KRTDaemon& daemon, const GroupRows& rows,
                                             KRTRemoteConnection* service, bool* refused) {
  std::deque<WindowRequest> requests;
  const bool summary = kind == WindowKind::kStatisticsSummary;
  // Rows are visited sorted ascending, whatever order the selection gives, so the requests follow
  // the rows' order.
  for (int row : SortIndicesAscending(rows)) {
    KRTRef<KRTUnitGroup> group = GroupAtRow(daemon, row);
    if (!group) continue;
    if (!summary && group->GetUnitCount() > kStatusDetailsUnitLimit) {
      *refused = true;
      continue;
    }
    // Each request holds its own references to the group and to the service.
    requests.push_back({summary, std::move(group), KRTRef<KRTRemoteConnection>::Share(service)});
  }
  return requests;
}

void OpenStatusDetails(KRTRCDaemonConfigPanel* page, KRTUnitGroup* group, KRTRemoteConnection* service) {
  // The default provider returns null, and then nothing is listed or shown.
  if (KeptWindow* window = GetPanelWindowProvider().NewStatusDetails(page, group, service)) {
    page->GetStatusWindows().push_back(window);
    window->GetWindow()->Show();
  }
}

void OpenStatisticsSummary(KRTRCDaemonConfigPanel* page, KRTRemoteConnection* service, KRTUnitGroup* group) {
  if (KeptWindow* window = GetPanelWindowProvider().NewStatisticsSummary(page, service, group)) {
    page->GetSummaryWindows().push_back(window);
    window->GetWindow()->Show();
  }
}

void CloseStatusWindows(KRTRCDaemonConfigPanel* page, const std::vector<KRTUnitGroup*>* groups) {
  // A closing window leaves the page's list: walk a copy.
  const std::vector<KeptWindow*> open = page->GetStatusWindows();
  for (KeptWindow* window : open) {
    KRTUnitGroup* shown = window->GetGroup();
    // A null `groups` closes every status window of the page.
    if (!groups || std::find(groups->begin(), groups->end(), shown) != groups->end()) window->CloseWindow();
  }
}

void CloseStatusWindowsOfGoneGroups(KRTRCDaemonConfigPanel* page) {
  // Windows on the Overview page, where there is no connection, are left alone.
  if (page->GetStatusWindows().empty() || !page->GetConnection()) return;
  // The windows are few and the groups may be many: the pass over the groups
  // looks each up among the windows' groups.
  std::vector<KRTUnitGroup*> shown;
  for (KeptWindow* window : page->GetStatusWindows())
    if (KRTUnitGroup* group = window->GetGroup()) shown.push_back(group);
  std::sort(shown.begin(), shown.end());
  // Sorting and deduplicating lets each service group be found by binary search. The cost is one
  // lookup per group, logarithmic in the number of windows.
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  std::vector<bool> present(shown.size(), false);
  // Without a model, nothing is marked present, so every shown group counts as gone and its
  // windows close.
  if (KRTRef<KRTDaemon> daemon = ShareDaemon(page->GetConnection())) {
    KRTLock hold(daemon.get());
    for (size_t i = 0, count = daemon->GetUnitGroupCount(); i < count; ++i) {
      KRTUnitGroup* group = daemon->GetUnitGroup(i);
      const auto found = std::lower_bound(shown.begin(), shown.end(), group);
      // Identity is by pointer: a reloaded group with the same id is a different object and stays
      // unmarked.
      if (found != shown.end() && *found == group) present[size_t(found - shown.begin())] = true;
    }
  }
  std::vector<KRTUnitGroup*> gone;
  for (size_t i = 0; i < shown.size(); ++i)
    if (!present[i]) gone.push_back(shown[i]);
  if (!gone.empty()) CloseStatusWindows(page, &gone);
}
