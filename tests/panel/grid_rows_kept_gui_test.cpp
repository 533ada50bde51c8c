// What the group grid keeps while its rows change under it or scroll: the
// columns' widths, measured over every group, stay while the user scrolls
// through thousands of rows; the selection stays with its groups when the
// service adds or removes groups or a column is toggled; and the Overview's
// double click shows the group on its service's page, selected and in view.
#include <gtest/gtest.h>
#include <wx/grid.h>

#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "support/GroupGridFixture.h"

namespace grid_rows_kept_gui_test {
namespace {

class GridRowsKeptTest : public GroupGridTest {
 protected:
  // A service of `groups` groups, its page in front on a laptop's height.
  void Open(int groups) {
    OpenGrid(groups);
    Tick();
  }

  std::vector<int> Widths() const {
    std::vector<int> widths;
    for (int column = 0; column < grid->GetNumberCols(); ++column) widths.push_back(grid->GetColSize(column));
    return widths;
  }
  std::vector<int> Selected() const {
    const wxArrayInt rows = grid->GetSelectedRows();
    std::vector<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  bool InView(int row) const { return grid->IsVisible(row, kColId, false); }
};

TEST_F(GridRowsKeptTest, ColumnsStayStillWhileTheUserScrollsThroughThousandsOfRows) {
  window->SetClientSize(1300, 650);
  connection = AddLoggedIn("10.0.0.1", 5000);
  // Far below the rows in view: its owner counts from the start.
  connection->GetDaemon()->GetUnitGroup(4000)->SetOwner("an owner with a rather long name");
  Tick();
  page = Page(0);
  ASSERT_NE(page, nullptr);
  grid = GridOf(page);
  ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->GetClientSize().y > 0; }));
  Tick();
  const std::vector<int> widths = Widths();
  EXPECT_GT(grid->GetColSize(kColOwner), grid->GetColSize(kColUnits));

  // Thirty steps of the wheel, a tick after each: GTK scrolls the grid's
  // window by three rows a step itself, which a synthetic wheel event
  // does not reach.
  for (int step = 0; step < 30; ++step) {
    const wxPoint start = grid->GetViewStart();
    grid->Scroll(start.x, start.y + 3 * grid->GetDefaultRowSize() / std::max(grid->GetScrollLineY(), 1));
    Tick();
  }
  EXPECT_FALSE(InView(0)) << "the wheel scrolled";
  EXPECT_EQ(Widths(), widths);
  grid->MakeCellVisible(4999, kColId);
  Tick();
  Tick();
  EXPECT_TRUE(InView(4999));
  EXPECT_EQ(Widths(), widths);
}

TEST_F(GridRowsKeptTest, TheSelectionStaysWithItsGroupsWhenTheServiceChangesThem) {
  Open(16);
  KRTDaemon* daemon = connection->GetDaemon();
  Select(page, {2, 5});
  const std::vector<KRTUnitGroup*> chosen = {daemon->GetUnitGroup(2), daemon->GetUnitGroup(5)};

  // A group added by the service (or another controller) keeps it.
  AddGroup(connection, 17);
  daemon->SetRowsDirty(1);
  Tick();
  ASSERT_EQ(grid->GetNumberRows(), 17);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 5}));

  // A group before them goes: the selection moves up with its groups.
  daemon->RemoveUnitGroupAt(0);
  daemon->SetRowsDirty(1);
  Tick();
  EXPECT_EQ(Selected(), (std::vector<int>{1, 4}));
  EXPECT_EQ(daemon->GetUnitGroup(1), chosen[0]);
  EXPECT_EQ(daemon->GetUnitGroup(4), chosen[1]);
  EXPECT_TRUE(ToolButtonOf(page, kBtnDeleteGroups)->IsButtonEnabled());

  // One of them goes: the other stays selected.
  daemon->RemoveUnitGroupAt(1);
  daemon->SetRowsDirty(1);
  Tick();
  EXPECT_EQ(Selected(), (std::vector<int>{3}));

  // A column toggled keeps it too.
  ChooseMenuEntry(page, KRTRCDaemonConfigPanel::kToggleColumnMenuId + kColName);
  EXPECT_GT(grid->GetColSize(kColName), 0);
  EXPECT_EQ(Selected(), (std::vector<int>{3}));
}

TEST_F(GridRowsKeptTest, TheFocusedGroupStaysInViewWhenRowsComeBeforeIt) {
  Open(400);
  KRTDaemon* daemon = connection->GetDaemon();
  grid->MakeCellVisible(300, kColId);
  Select(page, {300});
  grid->SetGridCursor(300, kColId);
  KRTUnitGroup* focused = daemon->GetUnitGroup(300);
  // The service lists forty groups fewer before it.
  for (int i = 0; i < 40; ++i) daemon->RemoveUnitGroupAt(0);
  daemon->SetRowsDirty(1);
  Tick();
  EXPECT_EQ(Selected(), (std::vector<int>{260}));
  EXPECT_EQ(daemon->GetUnitGroup(260), focused);
  EXPECT_EQ(grid->GetGridCursorRow(), 260);
  EXPECT_TRUE(InView(260));
}

// Thousands of rows selected at once (a drag, Shift+End, Ctrl+A): the title
// and the buttons follow before the next tick, and a button the selection
// enables takes the click.
TEST_F(GridRowsKeptTest, AThousandsOfRowsSelectionReachesTheButtonsBeforeTheNextTick) {
  Open(5000);
  connection->GetDaemon()->GetUnitGroup(3)->SetRunning(true);
  Select(page, {3});
  ASSERT_EQ(StatisticsTitleOf(page), "Group 4 Statistics");
  ASSERT_FALSE(ToolButtonOf(page, kBtnStartGroups)->IsButtonEnabled());
  grid->SelectBlock(0, 0, 4999, grid->GetNumberCols() - 1);
  EXPECT_TRUE(PumpUntil([&] { return ToolButtonOf(page, kBtnStartGroups)->IsButtonEnabled(); }));
  EXPECT_EQ(StatisticsTitleOf(page), "Summarized Statistics");
  TakeCommands(connection);
  ClickTool(page, kBtnStartGroups);
  EXPECT_EQ(TakeCommands(connection).size(), 4999u) << "every stopped group";

  // And back to one: its title, Start greyed again.
  grid->ClearSelection();
  grid->SelectRow(3);
  EXPECT_TRUE(PumpUntil([&] { return !ToolButtonOf(page, kBtnStartGroups)->IsButtonEnabled(); }));
  EXPECT_EQ(StatisticsTitleOf(page), "Group 4 Statistics");
}

TEST_F(GridRowsKeptTest, OverviewDoubleClickShowsTheGroupSelectedAndInView) {
  window->SetClientSize(1300, 650);
  AddLoggedIn("10.0.0.1", 3);
  KRTRemoteConnection* second = AddLoggedIn("10.0.0.2", 300);
  Tick();
  window->GetNotebook()->SetSelection(window->GetNotebook()->GetPageCount() - 1);
  Tick();
  KRTRCDaemonConfigPanel* overview = Overview();
  ASSERT_EQ(GridOf(overview)->GetNumberRows(), 303);

  // Row 3 + 250 is the second service's group 250, which its page, never
  // shown before, has far below its first rows.
  SendGridEvent(overview, wxEVT_GRID_CELL_LEFT_DCLICK, 253);
  EXPECT_EQ(window->GetNotebook()->GetSelection(), 2);
  page = Page(1);
  ASSERT_NE(page, nullptr);
  grid = GridOf(page);
  EXPECT_EQ(Selected(), (std::vector<int>{250}));
  EXPECT_EQ(grid->GetCellValue(250, kColId), wxString::Format("#%u", second->GetDaemon()->GetUnitGroup(250)->GetId()));
  EXPECT_TRUE(PumpUntil([&] { return InView(250); }));
  Tick();
  EXPECT_TRUE(InView(250));
  EXPECT_EQ(Selected(), (std::vector<int>{250}));
}

}  // namespace
}  // namespace grid_rows_kept_gui_test
