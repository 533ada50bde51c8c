// The tool buttons' group commands. Each gathers what it needs, leaves the
// decision to the functions of GroupCommands.h and queues what they return
// once no model lock is held. Changes need a role that may change groups,
// whichever way the handler is reached (button, row menu, double click).
#include <wx/krtWx.h>

#include "common/DialogShell.h"
#include "common/MessageBoxes.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupCommands.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PageActions.h"
#include "panel/PanelWindows.h"
#include "panel/ToolButtonStates.h"

void KRTRCDaemonConfigPanel::AddGroup() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon || !CheckUsableInterfaces(this, connection, *daemon) || retired) return;
  KRTRef<KRTUnitGroup> last;  // the template: the last group, not the selected one
  {
    KRTLock hold(daemon.get());
    const size_t count = daemon->GetUnitGroupCount();
    if (count > 0) last = KRTRef<KRTUnitGroup>::Share(daemon->GetUnitGroup(count - 1));
  }
  KRTRCUnitGroupDialog editor(wxGetTopLevelParent(this), connection, last.get(), false);
  if (editor.ShowModal() != wxID_OK || retired) return;
  KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Share(editor.GetUnitGroup());
  // In the model before it is sent: the service's report of it can come
  // back before this thread goes on, and must find it there to merge into,
  // or the group would be listed twice.
  AppendUnitGroups(*daemon, {group});
  QueueGroupCommands(*connection, AddGroupCommands(group.get()));
  // Its row may come below those in view: the user sees it come.
  groupGrid.FollowGroup(group.get(), true);
}

void KRTRCDaemonConfigPanel::EditSelectedGroup() {
  const GroupRows rows = groupGrid.SelectedRows();
  if (!rows.empty()) EditGroupAt(rows.front());
}

void KRTRCDaemonConfigPanel::EditGroupAt(int row) {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  KRTRef<KRTUnitGroup> group = GroupAtRow(*daemon, row);
  if (!group) return;
  // The row edited is the selection, as after a double click's first click:
  // what the page shows selected is what the editor changes.
  groupGrid.ShowRowAlone(row);
  if (!CheckUsableInterfaces(this, connection, *daemon) || retired) return;
  KRTRCUnitGroupDialog editor(wxGetTopLevelParent(this), connection, group.get(), true);
  if (editor.ShowModal() != wxID_OK || retired) return;
  QueueGroupCommands(*connection, {{kKRTMsgUnitGroup, group}});
  daemon->SetRowsDirty(1);
  groupGrid.FollowGroup(group.get(), false);
}

void KRTRCDaemonConfigPanel::DeleteSelectedGroups() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  const GroupRows rows = groupGrid.SelectedRows();
  if (!daemon || rows.empty()) return;
  if (!AskWarning(this, "Do you really want to delete\nthe selected group(s)?") || retired) return;
  const GroupCommands commands = DeleteGroups(*daemon, rows);
  const std::vector<KRTUnitGroup*> deleted = CommandGroups(commands);
  CloseStatusWindows(this, &deleted);
  QueueGroupCommands(*connection, commands);
}

void KRTRCDaemonConfigPanel::DeleteAllGroups() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  if (!AskWarning(this, "Do you really want to delete\nall simulation group(s)?") || retired) return;
  CloseStatusWindows(this, nullptr);
  QueueGroupCommands(*connection, ::DeleteAllGroups(*daemon));  // GroupCommands.h's, not this action
}

void KRTRCDaemonConfigPanel::StartSelectedGroups() {
  if (KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection))
    QueueGroupCommands(*connection, StartGroupCommands(*daemon, groupGrid.SelectedRows()));
}

void KRTRCDaemonConfigPanel::StopSelectedGroups() {
  if (KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection))
    QueueGroupCommands(*connection, StopGroupCommands(*daemon, groupGrid.SelectedRows()));
}

void KRTRCDaemonConfigPanel::StartAllGroups() {
  if (KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection)) QueueGroupCommands(*connection, StartAllGroupCommands(*daemon));
}

void KRTRCDaemonConfigPanel::StopAllGroups() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  if (!AskWarning(this, "Do you really want to stop\nall simulation group(s)?") || retired) return;
  QueueGroupCommands(*connection, StopAllGroupCommands(*daemon));
}

void KRTRCDaemonConfigPanel::ResetSelectedStatistics() {
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  const GroupCommands commands = ResetStatisticsCommands(*daemon, groupGrid.SelectedRows());
  QueueGroupCommands(*connection, commands);
  ResetGroupStatistics(commands);
}

void KRTRCDaemonConfigPanel::ResetAllStatistics() {
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  const GroupCommands commands = ResetAllStatisticsCommands(*daemon);
  QueueGroupCommands(*connection, commands);
  ResetGroupStatistics(commands);
}

void KRTRCDaemonConfigPanel::OpenPreferences() {
  if (!connection || LoginRole(connection) != kKRTRoleAdministrator) return;
  if (KeptWindow* old = preferencesWindow) {
    // Whatever was typed into it is dropped: each press shows the service anew.
    old->GetWindow()->Hide();
    preferencesWindow = nullptr;
    old->GetWindow()->Destroy();
  }
  preferencesWindow = GetPanelWindowProvider().NewPreferences(this, connection);
  if (preferencesWindow) preferencesWindow->GetWindow()->Show();
}
