// Right clicks, double clicks and the context menus of the unit-group pages.
#include <gtest/gtest.h>

#include "editor/KRTRCUnitGroupDialog.h"
#include "link/FrameHeader.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"

namespace {

using Commands = std::vector<std::pair<int32_t, KRTUnitGroup*>>;

class GroupPageMenusTest : public GroupPageTest {
 protected:
  // Sets the menu id that the window provider answers with while the right click's menu shows,
  // then puts it back to 0 so later menus in the test are not answered with it.
  void RightClick(KRTRCDaemonConfigPanel* page, int row, int choice = 0) {
    windows.choice = choice;
    SendGridEvent(page, wxEVT_GRID_CELL_RIGHT_CLICK, row);
    windows.choice = 0;
  }

  void ChooseStatusDetails(KRTRCDaemonConfigPanel* page, int row) {
    // The row travels in the menu id itself, base plus row, so row 4 is chosen as
    // kStatusDetailsMenuId + 4.
    ChooseMenuEntry(page, KRTRCDaemonConfigPanel::kStatusDetailsMenuId + row);
  }
};

// A right click on row 2 while rows 0 and 1 are selected leaves row 2 alone selected. The group
// entries carry the row in their ids: 21302 and 21602 are bases 21300 and 21600 plus row 2.
TEST_F(GroupPageMenusTest, RightClickSelectsOneRowAndFollowsTheRunningState) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1", 3);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  // Empties the queued commands, so the later check sees only the stop sent from the menu.
  TakeCommands(connection);
  Select(page, {0, 1});
  RightClick(page, 2);
  wxArrayInt selected = GridOf(page)->GetSelectedRows();
  EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), std::vector<int>{2});
  // The third entry is 21203 while the group is stopped; the 0 entry divides the group commands
  // from the window entries.
  EXPECT_EQ(windows.MenuIds(), (std::vector<int>{21201, 21202, 21203, 21205, 0, 21302, 21602}));
  EXPECT_EQ(windows.menuItems[2].label, "Start Group");

  // Once the group runs, the same slot holds 21204, "Stop Group", and choosing it queues one stop
  // for that group.
  connection->GetDaemon()->GetUnitGroup(2)->SetRunning(true);
  RightClick(page, 2, 21204);
  EXPECT_EQ(windows.MenuIds(), (std::vector<int>{21201, 21202, 21204, 21205, 0, 21302, 21602}));
  EXPECT_EQ(windows.menuItems[2].label, "Stop Group");
  KRTUnitGroup* third = connection->GetDaemon()->GetUnitGroup(2);
  EXPECT_EQ(TakeCommands(connection), (Commands{{kKRTMsgStopUnitGroup, third}}));

  // "Delete Group" deletes the clicked row alone, after the question.
  MessageBoxHook hook;
  hook.Answer(wxID_YES);
  Select(page, {0, 1});
  // Rows 0 and 1 are selected, but only the clicked row 1 goes: the count falls from 3 to 2 and
  // the former third group moves up to index 1.
  RightClick(page, 1, 21202);
  EXPECT_EQ(hook.Count(), 1u);
  EXPECT_EQ(connection->GetDaemon()->GetUnitGroupCount(), 2u);
  EXPECT_EQ(connection->GetDaemon()->GetUnitGroup(1), third);
}

TEST_F(GroupPageMenusTest, RoleTwoSeesTheChangesDisabled) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1", 1);
  SetRole(connection, kKRTRoleInfoUser);
  Tick();
  RightClick(Page(0), 0);
  std::vector<int> enabled;
  for (const auto& item : windows.menuItems)
    if (item.enabled && item.id) enabled.push_back(item.id);
  // Entries with id 0 are skipped; for kKRTRoleInfoUser only the two window entries for row 0 stay
  // enabled.
  EXPECT_EQ(enabled, (std::vector<int>{21300, 21600}));
}

// The limit is inclusive: 1000 units opens a window, 1001 gets an error box and opens nothing, and
// row 7 has no group, so nothing opens either.
TEST_F(GroupPageMenusTest, StatusDetailsFromTheMenuStopAboveAThousandUnits) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1");
  KRTUnitGroup* thousand = AddGroup(connection, 1, 1000);
  AddGroup(connection, 2, 1001);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  MessageBoxHook hook;
  ChooseStatusDetails(page, 0);
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].group, thousand);
  EXPECT_EQ(windows.opened[0].owner, page);
  EXPECT_EQ(page->GetStatusWindows().size(), 1u);
  ChooseStatusDetails(page, 1);
  EXPECT_EQ(windows.opened.size(), 1u);
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Stop");
  EXPECT_EQ(hook.Last().message, "Status Details are not available\nfor groups bigger than 1000 units.\n");
  EXPECT_TRUE(hook.Last().style & wxICON_ERROR);
  ChooseStatusDetails(page, 7);  // no such group
  EXPECT_EQ(windows.opened.size(), 1u);

  // Row 1's 1001 units do not stop the summary window; the unit limit holds only for status
  // details.
  ChooseMenuEntry(page, KRTRCDaemonConfigPanel::kStatisticsSummaryMenuId + 1);
  ASSERT_EQ(windows.opened.size(), 2u);
  EXPECT_EQ(windows.opened[1].kind, "summary");
  EXPECT_EQ(page->GetSummaryWindows().size(), 1u);
}

TEST_F(GroupPageMenusTest, OverviewRowsLeadToTheirService) {
  // A first service with 3 groups, a second offline, a third with 2 groups.
  AddLoggedIn("10.0.0.1", 3);
  ServiceSetup offline;
  offline.address = "10.0.0.2";
  AddService(offline);
  KRTRemoteConnection* third = AddLoggedIn("10.0.0.3", 2);
  Tick();
  window->GetNotebook()->SetSelection(window->GetNotebook()->GetPageCount() - 1);
  Tick();
  KRTRCDaemonConfigPanel* overview = Overview();
  // Rows 3 + 0 + 2: the offline service adds none, so row 4 is the third service's second group,
  // index 1.
  ASSERT_EQ(GridOf(overview)->GetNumberRows(), 5);

  RightClick(overview, 4);
  // Overview rows get only the window entries, again base plus row: 21300 + 4 and 21600 + 4.
  EXPECT_EQ(windows.MenuIds(), (std::vector<int>{21304, 21604}));
  ChooseStatusDetails(overview, 4);
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].group, third->GetDaemon()->GetUnitGroup(1));
  EXPECT_EQ(windows.opened[0].connection, third);
  EXPECT_EQ(windows.opened[0].owner, overview);
  EXPECT_EQ(overview->GetStatusWindows().size(), 1u);

  // The double click switches the notebook to the third service's page (index 2) and selects the
  // matching row 1 there.
  SendGridEvent(overview, wxEVT_GRID_CELL_LEFT_DCLICK, 4);
  EXPECT_EQ(window->GetNotebook()->GetSelection(), 2);
  KRTRCDaemonConfigPanel* thirdPage = Page(2);
  ASSERT_NE(thirdPage, nullptr);
  EXPECT_EQ(window->GetNotebook()->GetPage(2), thirdPage);
  wxArrayInt selected = GridOf(thirdPage)->GetSelectedRows();
  EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), std::vector<int>{1});
}

TEST_F(GroupPageMenusTest, DoubleClickEditsOnAServicePage) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1", 2);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  MessageBoxHook hook;
  KRTUnitGroup* edited = nullptr;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    // The hook cancels the editor and records the group it was opened on.
    edited = dynamic_cast<KRTRCUnitGroupDialog*>(dialog)->GetUnitGroup();
    return int(wxID_CANCEL);
  });
  Select(page, {1});
  SendGridEvent(page, wxEVT_GRID_CELL_LEFT_DCLICK, 1);
  EXPECT_EQ(edited, connection->GetDaemon()->GetUnitGroup(1));
}

TEST_F(GroupPageMenusTest, RowsFrom256OnHaveTheirWindowEntriesDisabled) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1");
  for (uint32_t id = 1; id <= 301; ++id) AddGroup(connection, id, 1);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  // Of 301 groups, row 300 gets its last two entries disabled, while row 255 keeps them enabled,
  // with id 21600 + 255 = 21855.
  RightClick(page, 300);
  ASSERT_EQ(windows.menuItems.size(), 7u);
  EXPECT_FALSE(windows.menuItems[5].enabled);
  EXPECT_FALSE(windows.menuItems[6].enabled);
  RightClick(page, 255);
  EXPECT_TRUE(windows.menuItems[5].enabled);
  EXPECT_EQ(windows.menuItems[6].id, 21855);
}

TEST_F(GroupPageMenusTest, ColumnMenu) {
  AddLoggedIn("10.0.0.1", 1);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  // Toggles the Name column from the label menu; row -1 stands for the label area.
  windows.choice = KRTRCDaemonConfigPanel::kToggleColumnMenuId + kColName;
  SendGridEvent(page, wxEVT_GRID_LABEL_RIGHT_CLICK, -1);
  // One entry per column plus two more, the last being Reset.
  ASSERT_EQ(windows.menuItems.size(), size_t(kGroupColumnCount) + 2);
  EXPECT_EQ(windows.menuItems[kColName].label, "Name");
  EXPECT_FALSE(windows.menuItems[kColName].checked);  // as it was when the menu showed
  EXPECT_TRUE(windows.menuItems[kColStatus].checked);
  EXPECT_EQ(windows.menuItems.back().id, KRTRCDaemonConfigPanel::kResetColumnsMenuId);
  EXPECT_EQ(windows.menuItems.back().label, "Reset");
  // The next menu shows the choice, and so does the grid.
  windows.choice = 0;
  SendGridEvent(page, wxEVT_GRID_LABEL_RIGHT_CLICK, -1);
  EXPECT_TRUE(windows.menuItems[kColName].checked);
  // The Name column, hidden before, now has a width above 0.
  EXPECT_GT(GridOf(page)->GetColSize(kColName), 0);
}

}  // namespace
