// What the windows rely on of the thin controls.
#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "support/GuiTest.h"
#include "wx/krtWx.h"

namespace {

// Each test builds its controls on one panel in a fresh 500x400 frame.
class ControlsTest : public GuiTest {
 protected:
  void SetUp() override { panel = new krtPanel(NewFrame(wxSize(500, 400)), wxID_ANY); }
  krtPanel* panel = nullptr;
};

TEST_F(ControlsTest, ChoiceAndCheckBoxSetFromCodeRaiseNoEvent) {
  wxArrayString items;
  items.Add("NTP");
  items.Add("PTP");
  auto* choice = new krtChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
  auto* check = new krtCheckBox(panel, wxID_ANY, "VLAN Tagging");
  int events = 0;
  // Both handlers are bound on the parent panel; choice and checkbox events are command events, so
  // they would propagate up to it.
  panel->Bind(wxEVT_CHOICE, [&](wxCommandEvent&) { ++events; });
  panel->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++events; });
  choice->SetSelection(1);
  check->SetValue(true);
  // Pumping first makes sure any queued event would have been counted before the check.
  PumpEvents(30);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(choice->GetSelection(), 1);
  EXPECT_TRUE(check->GetValue());
  // After Clear no item is selected, so the selection reads wxNOT_FOUND.
  choice->Clear();
  EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
}

TEST_F(ControlsTest, NotebookPagesInsertRemoveFindAndChangeSelectionSilently) {
  auto* notebook = new krtNotebook(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
  auto* main = new krtPanel(notebook, wxID_ANY);
  auto* overview = new krtPanel(notebook, wxID_ANY);
  auto* service = new krtPanel(notebook, wxID_ANY);
  int changes = 0;
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent&) { ++changes; });
  notebook->AddPage(main, "Main", false);
  notebook->AddPage(overview, "Overview", false);
  // Inserting at index 1 pushes Overview from 1 to 2, which the FindPage checks rely on.
  notebook->InsertPage(1, service, "localhost", false);
  PumpEvents(30);
  // Page changes caused by adding the pages are discarded, so only ChangeSelection is counted.
  changes = 0;
  EXPECT_EQ(notebook->FindPage(service), 1);
  EXPECT_EQ(notebook->FindPage(overview), 2);
  notebook->ChangeSelection(2);
  PumpEvents(30);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(notebook->GetSelection(), 2);
  EXPECT_TRUE(notebook->RemovePage(1));
  EXPECT_EQ(notebook->GetPageCount(), 2u);
  EXPECT_EQ(notebook->FindPage(service), wxNOT_FOUND);
  service->Destroy();  // RemovePage left it alive
}

TEST_F(ControlsTest, NotebookWheelOnlyOverTheSelectedPage) {
  auto* notebook = new krtNotebook(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
  auto* page = new krtPanel(notebook, wxID_ANY);
  notebook->AddPage(page, "Main", true);
  PumpEvents(50);
  // Each call builds a fresh wheel event and returns whether the notebook's handler chain handled
  // it.
  auto wheelHandled = [&] {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(notebook);
    wheel.m_wheelRotation = 120;
    return notebook->GetEventHandler()->ProcessEvent(wheel);
  };
  // Where the pointer is decides; over the tabs it is above the page.
  const wxPoint origin = page->ClientToScreen(wxPoint(0, 0));
  const wxSize size = page->GetSize();
  // The real pointer can be anywhere on the display, so the expected result is computed from its
  // position against the page's screen rectangle.
  const bool overPage = krtPointInPage(wxGetMousePosition().x, wxGetMousePosition().y, origin.x, origin.y, size.x,
                                       size.y);
  EXPECT_EQ(wheelHandled(), !overPage) << "a wheel is consumed unless it is over the page";
  notebook->RemovePage(0);
  page->Destroy();
  // With its only page removed, the notebook consumes the wheel wherever the pointer is.
  EXPECT_TRUE(wheelHandled()) << "no page selected: consumed";
}

// From 2, 7, 4 the descending copy starts at 7 and ends at 2, and the ascending copy the reverse;
// only the ends are checked.
TEST_F(ControlsTest, SortHelpersTakeTheGridsSelection) {
  wxArrayInt rows;
  rows.push_back(2);
  rows.push_back(7);
  rows.push_back(4);
  const wxArrayInt down = SortIndicesDescending(rows);
  const wxArrayInt up = SortIndicesAscending(rows);
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[0], 7);
  EXPECT_EQ(down[2], 2);
  EXPECT_EQ(up[0], 2);
  EXPECT_EQ(up[2], 7);
}

}  // namespace
