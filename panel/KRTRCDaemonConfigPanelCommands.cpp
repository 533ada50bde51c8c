// The tool buttons' group commands. Each gathers what it needs, leaves the
// decision to the functions of GroupCommands.h and queues what they return
// once no model lock is held. Changes need a role that may change groups,
// whichever way the handler is reached (button, row menu, double click).
#include <wx/krtWx.h>

#include "app/KRTRCMainDialog.h"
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

void KRTRCDaemonConfigPanel::OnAddGroup(wxMouseEvent& event) {
  HandlerScope scope(this);
  event.Skip();
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon || !CheckUsableInterfaces(this, connection, *daemon) || retired) return;
  KRTRef<KRTUnitGroup> last;  // the template: the last group, not the selected one
  {
    KRTLock hold(daemon.get());
    const size_t count = daemon->GetUnitGroupCount();
    if (count > 0) last = KRTRef<KRTUnitGroup>::Share(daemon->GetUnitGroup(count - 1));
  }
  KRTRCUnitGroupDialog editor(GetMainDialog(), connection, last.get(), false);
  if (editor.ShowModal() != wxID_OK || retired) return;
  KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Share(editor.GetUnitGroup());
  QueueGroupCommands(*connection, AddGroupCommands(group.get()));
  AppendUnitGroups(*daemon, {group});
}

void KRTRCDaemonConfigPanel::OnEditGroup(wxMouseEvent& event) {
  event.Skip();
  EditSelectedGroup();
}

void KRTRCDaemonConfigPanel::EditSelectedGroup() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  const GroupRows rows = SelectedGroupRows(grid);
  if (!daemon || rows.empty()) return;
  KRTRef<KRTUnitGroup> group = GroupAtRow(*daemon, rows.front());
  if (!group || !CheckUsableInterfaces(this, connection, *daemon) || retired) return;
  KRTRCUnitGroupDialog editor(GetMainDialog(), connection, group.get(), true);
  if (editor.ShowModal() != wxID_OK || retired) return;
  QueueGroupCommands(*connection, {{kKRTMsgUnitGroup, group}});
  daemon->SetRowsDirty(1);
}

void KRTRCDaemonConfigPanel::OnDeleteGroups(wxMouseEvent& event) {
  event.Skip();
  DeleteSelectedGroups();
}

void KRTRCDaemonConfigPanel::DeleteSelectedGroups() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  const GroupRows rows = SelectedGroupRows(grid);
  if (!daemon || rows.empty()) return;
  if (!AskWarning(this, "Do you really want to delete\nthe selected group(s)?") || retired) return;
  const GroupCommands commands = DeleteGroups(*daemon, rows);
  const std::vector<KRTUnitGroup*> deleted = CommandGroups(commands);
  CloseStatusWindows(this, &deleted);
  QueueGroupCommands(*connection, commands);
}

void KRTRCDaemonConfigPanel::OnDeleteAllGroups(wxMouseEvent& event) {
  HandlerScope scope(this);
  event.Skip();
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  if (!AskWarning(this, "Do you really want to delete\nall simulation group(s)?") || retired) return;
  CloseStatusWindows(this, nullptr);
  QueueGroupCommands(*connection, DeleteAllGroups(*daemon));
}

void KRTRCDaemonConfigPanel::OnStartGroups(wxMouseEvent& event) {
  event.Skip();
  StartSelectedGroups();
}

void KRTRCDaemonConfigPanel::StartSelectedGroups() {
  if (KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection))
    QueueGroupCommands(*connection, StartGroupCommands(*daemon, SelectedGroupRows(grid)));
}

void KRTRCDaemonConfigPanel::OnStopGroups(wxMouseEvent& event) {
  event.Skip();
  StopSelectedGroups();
}

void KRTRCDaemonConfigPanel::StopSelectedGroups() {
  if (KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection))
    QueueGroupCommands(*connection, StopGroupCommands(*daemon, SelectedGroupRows(grid)));
}

void KRTRCDaemonConfigPanel::OnStartAllGroups(wxMouseEvent& event) {
  event.Skip();
  if (KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection)) QueueGroupCommands(*connection, StartAllGroupCommands(*daemon));
}

void KRTRCDaemonConfigPanel::OnStopAllGroups(wxMouseEvent& event) {
  HandlerScope scope(this);
  event.Skip();
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  if (!AskWarning(this, "Do you really want to stop\nall simulation group(s)?") || retired) return;
  QueueGroupCommands(*connection, StopAllGroupCommands(*daemon));
}

void KRTRCDaemonConfigPanel::OnResetStatistics(wxMouseEvent& event) {
  event.Skip();
  ResetSelectedStatistics();
}

void KRTRCDaemonConfigPanel::ResetSelectedStatistics() {
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  const GroupCommands commands = ResetStatisticsCommands(*daemon, SelectedGroupRows(grid));
  QueueGroupCommands(*connection, commands);
  ResetGroupStatistics(commands);
}

void KRTRCDaemonConfigPanel::OnResetAllStatistics(wxMouseEvent& event) {
  event.Skip();
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  const GroupCommands commands = ResetAllStatisticsCommands(*daemon);
  QueueGroupCommands(*connection, commands);
  ResetGroupStatistics(commands);
}

void KRTRCDaemonConfigPanel::OnShowStatusDetails(wxMouseEvent& event) {
  HandlerScope scope(this);
  event.Skip();
  KRTRef<KRTDaemon> daemon = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!daemon) return;
  // A refused group's message is modal: the page may be retired meanwhile.
  for (int row : SortIndicesAscending(SelectedGroupRows(grid))) {
    KRTRef<KRTUnitGroup> group = GroupAtRow(*daemon, row);
    if (group && MayShowStatusDetails(this, *group) && !retired) OpenStatusDetails(this, group.get(), connection);
    if (retired) return;
  }
}

void KRTRCDaemonConfigPanel::OnShowStatisticsSummary(wxMouseEvent& event) {
  event.Skip();
  KRTRef<KRTDaemon> daemon = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!daemon) return;
  const GroupRows rows = SortIndicesAscending(SelectedGroupRows(grid));
  if (rows.empty()) OpenStatisticsSummary(this, connection, nullptr);
  for (int row : rows) {
    if (KRTRef<KRTUnitGroup> group = GroupAtRow(*daemon, row)) OpenStatisticsSummary(this, connection, group.get());
  }
}

void KRTRCDaemonConfigPanel::OnPreferences(wxMouseEvent& event) {
  event.Skip();
  if (!connection || LoginRole(connection) != kKRTRoleAdministrator) return;
  if (wxWindow* old = preferencesWindow) {
    // Whatever was typed into it is dropped: each press shows the service anew.
    old->Hide();
    preferencesWindow = nullptr;
    old->Destroy();
  }
  preferencesWindow = GetPanelWindowProvider().NewPreferences(this, connection);
  if (preferencesWindow) preferencesWindow->Show();
}
