// The group grid's selection over the rebuilds of its rows, and its cut
// cells: a group just added is selected and scrolled into view, an edited
// one stays selected, a cell whose text outgrew its column shows the whole
// text as its tooltip; a service of thousands of groups shows every row and
// its sums.
#include <gtest/gtest.h>
#include <wx/grid.h>

#include <string>

#include "editor/KRTRCUnitGroupDialog.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetIf.h"
#include "model/KRTStats.h"
#include "support/GroupGridFixture.h"
#include "support/MessageBoxHook.h"

namespace grid_selection_gui_test {
namespace {

class GridSelectionTest : public GroupGridTest {
 protected:
  // The editor's OK, as the user gives it.
  void AcceptEditors() {
    hook.OnOtherDialog(
        [](wxDialog* dialog) { return dynamic_cast<KRTRCUnitGroupDialog*>(dialog) ? int(wxID_OK) : int(wxID_CANCEL); });
  }

  wxArrayInt Selected() const { return grid->GetSelectedRows(); }
  bool MayEdit() const { return ToolButtonOf(page, kBtnEditGroup)->IsButtonEnabled(); }

  MessageBoxHook hook;
};

TEST_F(GridSelectionTest, AnAddedGroupIsSelectedAndScrolledIntoView) {
  OpenGrid(40);
  ASSERT_FALSE(grid->IsVisible(40 - 1, kColId, false)) << "the last row shows already: nothing to scroll";
  AcceptEditors();
  Select(page, {3});
  ClickTool(page, kBtnAddGroup);
  ASSERT_EQ(connection->GetDaemon()->GetUnitGroupCount(), 41u);
  Tick();  // the rows with the new group
  ASSERT_EQ(grid->GetNumberRows(), 41);
  EXPECT_EQ(Selected(), wxArrayInt(1, 40));
  EXPECT_TRUE(grid->IsVisible(40, kColId, true));
  Tick();
  EXPECT_TRUE(MayEdit());

  // The service's report of it rebuilds the rows again: it stays selected.
  connection->GetDaemon()->SetRowsDirty(1);
  Tick();
  EXPECT_EQ(Selected(), wxArrayInt(1, 40));
}

TEST_F(GridSelectionTest, AnEditedGroupStaysSelectedWhereverItsRowGoes) {
  OpenGrid(4);
  AcceptEditors();
  KRTUnitGroup* edited = connection->GetDaemon()->GetUnitGroup(2);
  Select(page, {2});
  ClickTool(page, kBtnEditGroup);
  Tick();
  EXPECT_EQ(Selected(), wxArrayInt(1, 2));
  EXPECT_TRUE(MayEdit());

  // A group before it goes: its row moves up, the selection with it.
  connection->GetDaemon()->RemoveUnitGroupAt(0);
  connection->GetDaemon()->SetRowsDirty(1);
  Tick();
  EXPECT_EQ(Selected(), wxArrayInt(1, 1));
  EXPECT_EQ(GridOf(page)->GetCellValue(1, kColName), wxString(edited->GetName()));
  EXPECT_TRUE(MayEdit());

  // The user's own selection ends it: a rebuild keeps that selection.
  Select(page, {0});
  connection->GetDaemon()->SetRowsDirty(1);
  Tick();
  EXPECT_EQ(Selected(), wxArrayInt(1, 0));
}

TEST_F(GridSelectionTest, ACutCellShowsItsWholeTextAsTooltip) {
  OpenGrid(2);
  // The interface's alias grows after the columns were fitted.
  const std::string alias(120, 'W');
  connection->GetDaemon()->GetInterface(0)->SetDescription(alias);
  Tick();
  const std::string whole = alias + " (eth1)";
  ASSERT_EQ(grid->GetCellValue(0, kColInterface).utf8_string(), whole);
  EXPECT_EQ(grid->GetCellFitMode(0, kColInterface).GetEllipsizeMode(), wxELLIPSIZE_END) << "cut with an ellipsis";

  wxWindow* cells = grid->GetGridWindow();
  const auto hover = [&](int row, int column) {
    const wxRect rect = grid->CellToRect(row, column);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(cells);
    motion.SetPosition(grid->CalcScrolledPosition(rect.GetTopLeft() + wxSize(2, rect.height / 2)));
    cells->GetEventHandler()->ProcessEvent(motion);
    return cells->GetToolTip() ? cells->GetToolTipText().utf8_string() : std::string();
  };
  EXPECT_EQ(hover(1, kColInterface), whole);
  EXPECT_EQ(hover(0, kColId), "") << "a text that fits needs none";
  EXPECT_EQ(hover(0, kColInterface), whole);
  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  leave.SetEventObject(cells);
  cells->GetEventHandler()->ProcessEvent(leave);
  EXPECT_EQ(cells->GetToolTip(), nullptr);
}

// Its groups are summed on a thread of their own, the selection on the
// tick.
TEST_F(GridSelectionTest, AServiceOfThousandsOfGroupsShowsEveryRowAndItsSums) {
  OpenGrid(5000);
  ASSERT_EQ(grid->GetNumberRows(), 5000);
  KRTDaemon* daemon = connection->GetDaemon();
  KRTUnitGroup* last = daemon->GetUnitGroup(4999);
  last->GetStats()->SetElapsed(3600000000ull);
  last->GetNTPStats()->SetRequestsSent(4321);
  daemon->GetUnitGroup(0)->GetNTPStats()->SetRequestsSent(1000);
  grid->MakeCellVisible(4999, kColId);
  Tick();
  EXPECT_EQ(grid->GetCellValue(4999, kColId), "#5000");
  EXPECT_EQ(grid->GetCellValue(4999, kColRuntime), "01:00:00");
  EXPECT_EQ(grid->GetCellValue(0, kColRuntime), "00:00:00");
  const auto requestsShown = [&] { return StatisticsValueOf(page, 6).BeforeFirst(' '); };
  EXPECT_TRUE(PumpUntil([&] {
    Tick();
    return requestsShown() == "5321";
  }));
  EXPECT_TRUE(ToolButtonOf(page, kBtnStartAllGroups)->IsButtonEnabled());
  EXPECT_FALSE(ToolButtonOf(page, kBtnStopAllGroups)->IsButtonEnabled());

  Select(page, {4999});
  EXPECT_EQ(StatisticsTitleOf(page), "Group 5000 Statistics");
  EXPECT_EQ(requestsShown(), "4321");
  EXPECT_TRUE(ToolButtonOf(page, kBtnStartGroups)->IsButtonEnabled());
  ClickTool(page, kBtnStatisticsSummary);
  ASSERT_FALSE(windows.opened.empty());
  EXPECT_EQ(windows.opened.back().group, last);

  // The Overview sums them the same way.
  KRTRCDaemonConfigPanel* overview = Overview();
  window->GetNotebook()->SetSelection(window->GetNotebook()->GetPageCount() - 1);
  EXPECT_TRUE(PumpUntil([&] {
    overview->UpdateView(1);
    return StatisticsValueOf(overview, 6).BeforeFirst(' ') == "5321";
  }));
  EXPECT_EQ(GridOf(overview)->GetCellValue(4999, kColId), "#5000");
}

}  // namespace
}  // namespace grid_selection_gui_test
