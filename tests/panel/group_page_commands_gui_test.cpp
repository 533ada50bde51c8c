// The tool buttons' group commands on a service's page: what they queue, in
// which order, what they change at once, and who may run them.
#include <gtest/gtest.h>

#include "editor/KRTRCUnitGroupDialog.h"
#include "link/FrameHeader.h"
#include "model/KRTStats.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace group_page_commands_gui_test {
namespace {

using Commands = std::vector<std::pair<int32_t, KRTUnitGroup*>>;

class GroupPageCommandsTest : public GroupPageTest {
 protected:
  void SetUp() override {
    GroupPageTest::SetUp();
    connection = AddLoggedIn("10.0.0.1", 4);
    Tick();
    page = Page(0);
    ASSERT_NE(page, nullptr);
    daemon = connection->GetDaemon();
    for (size_t i = 0; i < 4; ++i) groups.push_back(daemon->GetUnitGroup(i));
    TakeCommands(connection);  // the tick's statistics requests
  }

  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  KRTDaemon* daemon = nullptr;
  // Raw pointers to the groups, in the model's order at setup; tests that delete a group compare
  // these only by address or take a reference first.
  std::vector<KRTUnitGroup*> groups;
};

// The hook's answers are used in order: the first click gets No, the second gets Yes.
TEST_F(GroupPageCommandsTest, DeleteRowsOneAndThreeAfterTheQuestion) {
  MessageBoxHook hook;
  hook.Answer(wxID_NO);
  hook.Answer(wxID_YES);
  Select(page, {1, 3});
  ClickTool(page, kBtnDeleteGroups);
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Warning");
  EXPECT_EQ(hook.Last().message, "Do you really want to delete\nthe selected group(s)?");
  EXPECT_TRUE(hook.Last().style & wxNO_DEFAULT);
  EXPECT_EQ(hook.Last().parent, window);          // the page's window
  // With No, neither the queue nor the model changes.
  EXPECT_TRUE(TakeCommands(connection).empty());  // "No" queues nothing
  EXPECT_EQ(daemon->GetUnitGroupCount(), 4u);

  // A shared reference keeps group 3 alive after deletion so that its count can be checked below.
  KRTRef<KRTUnitGroup> third = KRTRef<KRTUnitGroup>::Share(groups[3]);
  ClickTool(page, kBtnDeleteGroups);
  // Rows 1 and 3 were selected, and the deletes are queued from the higher row down. Both groups
  // leave the model at once, without waiting for the service.
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgDeleteUnitGroup, groups[3]}, {kKRTMsgDeleteUnitGroup, groups[1]}}));
  ASSERT_EQ(daemon->GetUnitGroupCount(), 2u);
  EXPECT_EQ(daemon->GetUnitGroup(0), groups[0]);
  EXPECT_EQ(daemon->GetUnitGroup(1), groups[2]);
  EXPECT_EQ(third->GetRefCount(), 1);  // the list's and the command's are gone
  Tick();
  EXPECT_EQ(GridOf(page)->GetNumberRows(), 2);
}

// Stop queues commands only for running selected groups and Start only for stopped ones. Each
// Start/Stop All covers every group of the service that needs the command, and Stop All asks
// first.
TEST_F(GroupPageCommandsTest, StartAndStopFollowTheSelectionAndTheRunningFlags) {
  groups[0]->SetRunning(true);
  groups[2]->SetRunning(true);
  Select(page, {2, 0});
  ClickTool(page, kBtnStopGroups);
  // The selection {2, 0} gives the stop commands as group 2, then group 0.
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgStopUnitGroup, groups[2]}, {kKRTMsgStopUnitGroup, groups[0]}}));
  // Stopping only queued commands and did not clear the running flags, so Start finds both
  // selected groups still running and queues nothing.
  ClickTool(page, kBtnStartGroups);
  EXPECT_TRUE(TakeCommands(connection).empty());
  Select(page, {3, 1});
  ClickTool(page, kBtnStartGroups);
  // The selection {3, 1} gives the start commands in ascending row order, 1 then 3.
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgStartUnitGroup, groups[1]}, {kKRTMsgStartUnitGroup, groups[3]}}));
  ClickTool(page, kBtnStartAllGroups);
  // Groups 1 and 3 are still flagged stopped, so Start All queues the same two again.
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgStartUnitGroup, groups[1]}, {kKRTMsgStartUnitGroup, groups[3]}}));

  MessageBoxHook hook;
  hook.Answer(wxID_NO);
  ClickTool(page, kBtnStopAllGroups);
  EXPECT_EQ(hook.Last().message, "Do you really want to stop\nall simulation group(s)?");
  EXPECT_TRUE(TakeCommands(connection).empty());
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnStopAllGroups);
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgStopUnitGroup, groups[0]}, {kKRTMsgStopUnitGroup, groups[2]}}));
}

// Reset clears the local NTP counters at once as well as queuing the command; unselected groups
// keep their 9 until Reset All, which queues one command per group, four in all.
TEST_F(GroupPageCommandsTest, ResetQueuesAndClearsAtOnce) {
  for (KRTUnitGroup* g : groups) g->GetNTPStats()->SetRequestsSent(9);
  Select(page, {2});
  ClickTool(page, kBtnResetStatistics);
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgResetStatistics, groups[2]}}));
  EXPECT_EQ(groups[2]->GetNTPStats()->GetRequestsSent(), 0u);
  EXPECT_EQ(groups[1]->GetNTPStats()->GetRequestsSent(), 9u);
  ClickTool(page, kBtnResetAllStatistics);
  EXPECT_EQ(TakeCommands(connection).size(), 4u);
  EXPECT_EQ(groups[1]->GetNTPStats()->GetRequestsSent(), 0u);
}

// Delete All asks first, then closes every status window of the page, here two of group 1, but
// leaves the summary windows open.
TEST_F(GroupPageCommandsTest, DeleteAllClosesStatusWindowsAndKeepsSummaries) {
  MessageBoxHook hook;
  hook.Answer(wxID_YES);
  Select(page, {1});
  ClickTool(page, kBtnStatusDetails);
  ClickTool(page, kBtnStatusDetails);  // a group may have two
  ClickTool(page, kBtnStatisticsSummary);
  ASSERT_EQ(page->GetStatusWindows().size(), 2u);
  ClickTool(page, kBtnDeleteAllGroups);
  EXPECT_EQ(hook.Last().message, "Do you really want to delete\nall simulation group(s)?");
  EXPECT_EQ(windows.closed.size(), 2u);
  EXPECT_TRUE(page->GetStatusWindows().empty());
  EXPECT_EQ(page->GetSummaryWindows().size(), 1u);
  // One delete per group, four in all, and the model empties at once.
  EXPECT_EQ(TakeCommands(connection).size(), 4u);
  EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);
}

TEST_F(GroupPageCommandsTest, DeleteClosesOnlyTheDeletedGroupsStatusWindows) {
  MessageBoxHook hook;
  hook.Answer(wxID_YES);
  Select(page, {0, 2});
  ClickTool(page, kBtnStatusDetails);
  ASSERT_TRUE(WindowsOpened(2));
  ASSERT_EQ(windows.opened.size(), 2u);
  // Status windows open in row order, each tied to its group and to the connection.
  EXPECT_EQ(windows.opened[0].group, groups[0]);
  EXPECT_EQ(windows.opened[1].group, groups[2]);
  EXPECT_EQ(windows.opened[1].connection, connection);
  Select(page, {2});
  ClickTool(page, kBtnDeleteGroups);
  // Deleting group 2 closes only its window, and the page keeps group 0's.
  EXPECT_EQ(windows.closed, (std::vector<wxWindow*>{windows.opened[1].window}));
  EXPECT_EQ(page->GetStatusWindows(), (std::vector<KeptWindow*>{windows.opened[0].window}));
}

// A group that leaves the model by any other way (the service's delete, a
// reload, a new login's groups) takes its status windows with it on the next
// tick.
TEST_F(GroupPageCommandsTest, AGroupGoneFromTheModelClosesItsStatusWindows) {
  // Windows are opened for groups 0, 1 and 2, then a second one for group 1, so opened[1] and
  // opened[3] are the windows of group 1.
  Select(page, {0, 1, 2});
  ClickTool(page, kBtnStatusDetails);
  Select(page, {1});
  ClickTool(page, kBtnStatusDetails);  // a second one of the same group
  ASSERT_TRUE(WindowsOpened(4));
  ASSERT_EQ(windows.opened.size(), 4u);
  Tick();
  EXPECT_TRUE(windows.closed.empty());  // every group is there

  // A held reference keeps the removed group alive past its removal from the list.
  KRTRef<KRTUnitGroup> second = KRTRef<KRTUnitGroup>::Share(groups[1]);
  {
    KRTLock hold(daemon);
    daemon->RemoveUnitGroupAt(1);
  }
  Tick();
  // Group 1 was removed behind the page's back; the next tick closes both of its windows and keeps
  // the others in their order.
  EXPECT_EQ(windows.closed, (std::vector<wxWindow*>{windows.opened[1].window, windows.opened[3].window}));
  EXPECT_EQ(page->GetStatusWindows(), (std::vector<KeptWindow*>{windows.opened[0].window, windows.opened[2].window}));
}

// Status details needs a selection. The statistics summary opens with or without one, and without
// one it covers the whole service.
TEST_F(GroupPageCommandsTest, WindowsOfTheSelection) {
  ClickTool(page, kBtnStatusDetails);
  EXPECT_TRUE(windows.opened.empty());  // no selection: no status window
  ClickTool(page, kBtnStatisticsSummary);
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].group, nullptr);  // the whole service
  Select(page, {3, 0, 2});
  ClickTool(page, kBtnStatusDetails);
  ASSERT_TRUE(WindowsOpened(4));
  ASSERT_EQ(windows.opened.size(), 4u);
  // The selection {3, 0, 2} opens windows in row order 0, 2, 3, after the summary at index 0.
  EXPECT_EQ(windows.opened[1].group, groups[0]);
  EXPECT_EQ(windows.opened[2].group, groups[2]);
  EXPECT_EQ(windows.opened[3].group, groups[3]);
  EXPECT_TRUE(windows.opened[3].window->IsShown());
}

TEST_F(GroupPageCommandsTest, AddQueuesTheRecordAndAStatisticsRequest) {
  MessageBoxHook hook;
  KRTRCUnitGroupDialog* seen = nullptr;
  // The hook sees the editor dialog and cancels it; that the dialog was shown is all this part
  // checks.
  hook.OnOtherDialog([&](wxDialog* dialog) {
    seen = dynamic_cast<KRTRCUnitGroupDialog*>(dialog);
    return int(wxID_CANCEL);
  });
  Select(page, {0});
  ClickTool(page, kBtnAddGroup);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(TakeCommands(connection).empty());  // Cancel changes nothing
  EXPECT_EQ(daemon->GetUnitGroupCount(), 4u);

  KRTUnitGroup* added = nullptr;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog);
    EXPECT_FALSE(UnitGroupDialogTestAccess::IsEdit(*editor));
    added = editor->GetUnitGroup();
    // A new group takes id 5 and the last place in the list, whatever row is selected.
    EXPECT_EQ(added->GetId(), 5u);  // after the last group, not the selected one
    return int(wxID_OK);
  });
  ClickTool(page, kBtnAddGroup);
  ASSERT_EQ(daemon->GetUnitGroupCount(), 5u);
  EXPECT_EQ(daemon->GetUnitGroup(4), added);
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgUnitGroup, added}, {kKRTMsgRequestStatistics, added}}));
  // Once the commands are gone: the list's, and the page's, which selects it
  // when its row comes.
  EXPECT_EQ(added->GetRefCount(), 2);
  // The model records one pending row change, so the next tick shows the added group.
  EXPECT_EQ(daemon->GetRowsDirty(), 1);
}

// Edit works on the group in the model itself, not a copy: OK queues that same group and adds
// none. With nothing selected, no dialog opens.
TEST_F(GroupPageCommandsTest, EditQueuesTheModelsOwnGroup) {
  MessageBoxHook hook;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog);
    EXPECT_TRUE(UnitGroupDialogTestAccess::IsEdit(*editor));
    EXPECT_EQ(editor->GetUnitGroup(), groups[2]);
    return int(wxID_OK);
  });
  ClickTool(page, kBtnEditGroup);  // nothing selected
  EXPECT_EQ(hook.Count(), 0u);
  Select(page, {2});
  ClickTool(page, kBtnEditGroup);
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgUnitGroup, groups[2]}}));
  EXPECT_EQ(daemon->GetUnitGroupCount(), 4u);
}

// A service without interfaces gives both Add and Edit the same error box, naming its address,
// instead of the editor, and nothing is queued.
TEST_F(GroupPageCommandsTest, AServiceWithoutInterfacesOpensNoEditor) {
  daemon->ClearInterfaces();
  MessageBoxHook hook;
  ClickTool(page, kBtnAddGroup);
  Select(page, {1});
  ClickTool(page, kBtnEditGroup);
  ASSERT_EQ(hook.Count(), 2u);
  for (const MessageBoxHook::Box& box : hook.Boxes()) {
    EXPECT_TRUE(box.isMessageBox);
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.message, "Could not detect usable\nnetwork interfaces of\n'10.0.0.1'.");
  }
  EXPECT_TRUE(TakeCommands(connection).empty());
}

// The buttons show what the last tick allowed: a role changed since then
// finds them enabled, and each handler refuses by itself.
TEST_F(GroupPageCommandsTest, RolesTwoAndThreeChangeNothingByAnyPath) {
  // Each pass selects as administrator and then lowers the role without a tick, so the buttons
  // stay enabled. The hook would accept any question or dialog, so a handler that went ahead would
  // show up in the counts.
  for (int32_t role : {kKRTRoleInfoUser, kKRTRoleGuestUser}) {
    SetRole(connection, kKRTRoleAdministrator);
    groups[0]->SetRunning(true);
    Select(page, {0, 1});
    SetRole(connection, role);
    MessageBoxHook hook;
    hook.Answer(wxID_YES);
    hook.Answer(wxID_YES);
    hook.OnOtherDialog([](wxDialog*) { return int(wxID_OK); });
    for (ToolButton button : {kBtnAddGroup, kBtnEditGroup, kBtnDeleteGroups, kBtnStartGroups, kBtnStopGroups,
                              kBtnStartAllGroups, kBtnStopAllGroups, kBtnResetStatistics, kBtnResetAllStatistics,
                              kBtnDeleteAllGroups, kBtnPreferences, kBtnOpenConfiguration /* not even its dialog */})
      ClickTool(page, button);
    // The row menu's commands and the double click run the same handlers.
    for (int id : {KRTRCDaemonConfigPanel::kEditGroupMenuId, KRTRCDaemonConfigPanel::kDeleteGroupMenuId,
                   KRTRCDaemonConfigPanel::kStartGroupMenuId, KRTRCDaemonConfigPanel::kStopGroupMenuId,
                   KRTRCDaemonConfigPanel::kResetStatisticsMenuId})
      ChooseMenuEntry(page, id);
    // A double click on row 1, which for an allowed role opens that group's editor.
    SendGridEvent(page, wxEVT_GRID_CELL_LEFT_DCLICK, 1);
    EXPECT_EQ(hook.Count(), 0u) << role;
    EXPECT_TRUE(TakeCommands(connection).empty()) << role;
    EXPECT_EQ(daemon->GetUnitGroupCount(), 4u) << role;
    EXPECT_TRUE(windows.opened.empty()) << role;
  }
  // Looking is allowed.
  Select(page, {0, 1});
  ClickTool(page, kBtnStatusDetails);
  EXPECT_TRUE(WindowsOpened(2));
  EXPECT_EQ(windows.opened.size(), 2u);
}

// The fixture logs in anonymously, and preferences open for that login and for an administrator; a
// default user gets none. Each allowed click opens a fresh window, and the page keeps the newest.
TEST_F(GroupPageCommandsTest, PreferencesForAdministratorsAndAnonymousLogins) {
  ClickTool(page, kBtnPreferences);  // anonymous
  ASSERT_EQ(windows.opened.size(), 1u);
  KeptWindow* first = page->GetPreferencesWindow();
  EXPECT_EQ(first, windows.opened[0].window);
  EXPECT_TRUE(windows.opened[0].window->IsShown());
  ClickTool(page, kBtnPreferences);  // a fresh one replaces it
  ASSERT_EQ(windows.opened.size(), 2u);
  EXPECT_EQ(page->GetPreferencesWindow(), windows.opened[1].window);
  SetRole(connection, kKRTRoleDefaultUser);
  ClickTool(page, kBtnPreferences);
  EXPECT_EQ(windows.opened.size(), 2u);
  SetRole(connection, kKRTRoleAdministrator);
  ClickTool(page, kBtnPreferences);
  EXPECT_EQ(windows.opened.size(), 3u);
}

}  // namespace
}  // namespace group_page_commands_gui_test
