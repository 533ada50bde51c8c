// The group grid's keys, pressed as a user presses them (real key events on
// a display of the test's own): the arrows, Page Up and Down, Home and End
// move the selection, Shift extends it and Ctrl moves only the focus, the
// focused row in view and the columns still; Return edits, Delete asks,
// the menu key and Shift+F10 open the row menu at the row, Ctrl+A selects
// every row and Ctrl+C copies. On a service of 16 groups and of 5,000.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/KRTRCUnitGroupDialog.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "support/GroupGridFixture.h"
#include "support/MessageBoxHook.h"
#include "support/OwnDisplay.h"

namespace grid_keys_gui_test {
namespace {

class GridKeysTest : public GroupGridTest, public ::testing::WithParamInterface<int> {
 protected:
  void Open(int groups) {
    OpenGrid(groups);
    Tick();
    window->Raise();
    keys.MouseMove(grid->GetGridWindow()->GetScreenPosition() +
                   wxPoint(40, 40));  // the keyboard goes where the pointer is
    grid->GetGridWindow()->SetFocus();
    // The grid keeps the focus for its windows.
    ASSERT_TRUE(
        PumpUntil([&] { return wxWindow::FindFocus() == grid || wxWindow::FindFocus() == grid->GetGridWindow(); }));
  }

  // A key as the user presses it, and the toolkit's handling of it.
  void Press(int key, int modifiers = wxMOD_NONE) {
    keys.Char(key, modifiers);
    PumpEvents(60);
  }
  // Until the page shows what it is waiting for, a tick never coming.
  static bool Shows(const std::function<bool()>& what) { return PumpUntil(what, 3000); }

  std::vector<int> Selected() const {
    const wxArrayInt rows = grid->GetSelectedRows();
    std::vector<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  int Focused() const { return grid->GetGridCursorRow(); }
  bool InView(int row) const { return grid->IsVisible(row, kColId, false); }
  std::vector<int> Widths() const {
    std::vector<int> widths;
    for (int column = 0; column < grid->GetNumberCols(); ++column) widths.push_back(grid->GetColSize(column));
    return widths;
  }
  bool Enabled(ToolButton button) const { return ToolButtonOf(page, button)->IsButtonEnabled(); }

  wxUIActionSimulator keys;
};

TEST_P(GridKeysTest, MoveExtendAndFocus) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  const int count = GetParam();
  Open(count);
  const std::vector<int> widths = Widths();
  Select(page, {0});
  grid->SetGridCursor(0, kColId);

  Press(WXK_DOWN);
  EXPECT_TRUE(Shows([&] { return Selected() == std::vector<int>{1} && Enabled(kBtnEditGroup); }));
  EXPECT_EQ(Focused(), 1);
  Press(WXK_DOWN, wxMOD_SHIFT);
  Press(WXK_DOWN, wxMOD_SHIFT);
  EXPECT_TRUE(Shows([&] { return Selected() == (std::vector<int>{1, 2, 3}); }));
  EXPECT_TRUE(Shows([&] { return !Enabled(kBtnEditGroup) && Enabled(kBtnDeleteGroups); }))
      << "three to delete, none to edit";
  Press(WXK_DOWN, wxMOD_CONTROL);
  EXPECT_TRUE(Shows([&] { return Focused() == 4; }));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3})) << "Ctrl moves the focus only";
  Press(WXK_UP);
  EXPECT_TRUE(Shows([&] { return Selected() == std::vector<int>{3}; }));

  Press(WXK_END, wxMOD_CONTROL);
  EXPECT_TRUE(Shows([&] { return Focused() == count - 1 && InView(count - 1); }));
  EXPECT_EQ(Selected(), std::vector<int>{3});
  Tick();
  EXPECT_EQ(Widths(), widths) << "the columns stay still";
  Press(WXK_HOME);
  EXPECT_TRUE(Shows([&] { return Selected() == std::vector<int>{0} && InView(0); }));
  Press(WXK_PAGEDOWN);
  EXPECT_TRUE(Shows([&] { return Focused() > 1 && Selected() == std::vector<int>{Focused()}; }));
  EXPECT_TRUE(InView(Focused()));
  Press(WXK_PAGEUP);
  EXPECT_TRUE(Shows([&] { return Selected() == std::vector<int>{0}; }));
  Press(WXK_END, wxMOD_SHIFT);
  EXPECT_TRUE(Shows([&] { return int(Selected().size()) == count; }));
  EXPECT_TRUE(InView(count - 1));
  Tick();
  EXPECT_EQ(Widths(), widths);
}

TEST_P(GridKeysTest, ReturnDeleteMenuSelectAllAndCopy) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  const int count = GetParam();
  Open(count);
  KRTDaemon* daemon = connection->GetDaemon();
  MessageBoxHook hook;
  KRTUnitGroup* edited = nullptr;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    if (auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog)) edited = editor->GetUnitGroup();
    return int(wxID_CANCEL);
  });
  Select(page, {2});
  grid->SetGridCursor(2, kColId);

  Press(WXK_RETURN);
  EXPECT_TRUE(Shows([&] { return edited != nullptr; }));
  EXPECT_EQ(edited, daemon->GetUnitGroup(2));
  EXPECT_EQ(Selected(), std::vector<int>{2}) << "Return edits, and moves nowhere";

  // Two rows selected, where Edit is greyed, and the focus moved past them:
  // Return edits the focused row, which becomes the selection, as a double
  // click on it would make it.
  Press(WXK_DOWN, wxMOD_SHIFT);
  Press(WXK_DOWN, wxMOD_CONTROL);
  ASSERT_TRUE(Shows([&] { return Selected() == (std::vector<int>{2, 3}) && Focused() == 4; }));
  edited = nullptr;
  Press(WXK_RETURN);
  EXPECT_TRUE(Shows([&] { return edited != nullptr; }));
  EXPECT_EQ(edited, daemon->GetUnitGroup(4)) << "the focused row, not the first selected";
  EXPECT_EQ(Selected(), std::vector<int>{4});
  // A role that may not change groups edits nothing, and keeps its selection.
  Press(WXK_UP, wxMOD_SHIFT);
  ASSERT_TRUE(Shows([&] { return Selected() == (std::vector<int>{3, 4}); }));
  SetRole(connection, kKRTRoleInfoUser);
  edited = nullptr;
  Press(WXK_RETURN);
  Tick();
  EXPECT_EQ(edited, nullptr);
  EXPECT_EQ(Selected(), (std::vector<int>{3, 4}));
  SetRole(connection, kKRTRoleAdministrator);
  Select(page, {2});
  grid->SetGridCursor(2, kColId);

  hook.Answer(wxID_NO);
  Press(WXK_DELETE);
  EXPECT_TRUE(Shows([&] { return hook.Count() > 0; }));
  EXPECT_EQ(hook.Last().message, "Do you really want to delete\nthe selected group(s)?");
  EXPECT_EQ(daemon->GetUnitGroupCount(), size_t(count)) << "No deletes nothing";

  for (const auto& [key, modifiers] :
       {std::make_pair(int(WXK_MENU), int(wxMOD_NONE)), std::make_pair(int(WXK_F10), int(wxMOD_SHIFT))}) {
    windows.menuItems.clear();
    Press(WXK_DOWN, wxMOD_CONTROL);
    const int row = Focused();
    Press(key, modifiers);
    EXPECT_TRUE(Shows([&] { return !windows.menuItems.empty(); })) << key;
    if (windows.menuItems.empty()) continue;
    EXPECT_EQ(windows.menuItems.front().id, KRTRCDaemonConfigPanel::kEditGroupMenuId);
    EXPECT_EQ(Selected(), std::vector<int>{row}) << "the menu of the focused row, which it acts on";
  }

  Press('A', wxMOD_CONTROL);
  EXPECT_TRUE(Shows([&] { return int(Selected().size()) == count && Enabled(kBtnStartGroups); }));
  EXPECT_EQ(StatisticsTitleOf(page), "Summarized Statistics");

  Press(WXK_HOME);
  Press(WXK_DOWN, wxMOD_SHIFT);
  EXPECT_TRUE(Shows([&] { return Selected() == (std::vector<int>{0, 1}); }));
  if (wxTheClipboard->Open()) wxTheClipboard->Clear(), wxTheClipboard->Close();
  Press('C', wxMOD_CONTROL);
  wxTextDataObject copied;
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->GetData(copied));
  wxTheClipboard->Close();
  const wxString lines = copied.GetText();
  EXPECT_EQ(lines.Freq('\n'), 2) << lines;
  EXPECT_TRUE(lines.StartsWith(grid->GetCellValue(0, kColId) + "\t")) << lines;
  EXPECT_TRUE(lines.Contains(grid->GetCellValue(1, kColId) + "\t")) << lines;
}

INSTANTIATE_TEST_SUITE_P(Groups, GridKeysTest, ::testing::Values(16, 5000));

class OverviewKeysTest : public GroupPageTest {};

// The Overview keeps no selection: its keys move the focus, and Return
// shows the focused group on its service's page, as a double click does.
TEST_F(OverviewKeysTest, ArrowsMoveTheFocusAndReturnShowsTheGroupsPage) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  window->SetClientSize(1300, 650);
  AddLoggedIn("10.0.0.1", 2);
  AddLoggedIn("10.0.0.2", 40);
  Tick();
  window->GetNotebook()->SetSelection(window->GetNotebook()->GetPageCount() - 1);
  Tick();
  KRTRCDaemonConfigPanel* overview = Overview();
  krtGrid* grid = GridOf(overview);
  ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->GetClientSize().y > 0; }));
  window->Raise();
  wxUIActionSimulator keys;
  keys.MouseMove(grid->GetGridWindow()->GetScreenPosition() + wxPoint(40, 40));
  grid->GetGridWindow()->SetFocus();
  ASSERT_TRUE(
      PumpUntil([&] { return wxWindow::FindFocus() == grid || wxWindow::FindFocus() == grid->GetGridWindow(); }));
  grid->SetGridCursor(0, kColId);

  for (int step = 0; step < 3; ++step) {
    keys.Char(WXK_DOWN, step == 0 ? wxMOD_NONE : wxMOD_SHIFT);
    PumpEvents(60);
  }
  EXPECT_TRUE(PumpUntil([&] { return grid->GetGridCursorRow() == 3; }));
  overview->UpdateView(1);
  EXPECT_FALSE(grid->IsSelection()) << "nothing stays selected on the Overview";
  keys.Char(WXK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return window->GetNotebook()->GetSelection() == 2; }));
  KRTRCDaemonConfigPanel* page = Page(1);
  ASSERT_NE(page, nullptr);
  const wxArrayInt selected = GridOf(page)->GetSelectedRows();
  EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), std::vector<int>{1}) << "row 3 is the second's group 1";
}

}  // namespace
}  // namespace grid_keys_gui_test
