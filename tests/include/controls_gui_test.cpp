// What the windows rely on of the thin controls.
#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/GuiTest.h"
#include "support/OwnDisplay.h"
#include "support/ScreenImage.h"
#include "support/SortedRows.h"
#include "wx/krtWx.h"

namespace {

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
  panel->Bind(wxEVT_CHOICE, [&](wxCommandEvent&) { ++events; });
  panel->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++events; });
  choice->SetSelection(1);
  check->SetValue(true);
  PumpEvents(30);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(choice->GetSelection(), 1);
  EXPECT_TRUE(check->GetValue());
  choice->Clear();
  EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
}

// Pixels of exactly `colour` that the screen shows of a window, and grey
// ones (as GTK draws disabled text); none of either while it is not drawn.
struct Ink {
  int exact = 0;
  int grey = 0;
};
Ink InkOf(wxWindow* window, const wxColour& colour) {
  const wxRect rect = window->GetScreenRect();
  const wxImage image = ScreenImage(rect);
  Ink ink;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
      const int low = std::min({r, g, b}), high = std::max({r, g, b});
      if (r == colour.Red() && g == colour.Green() && b == colour.Blue()) ++ink.exact;
      if (low > 0x40 && high < 0xC0 && high - low < 12) ++ink.grey;
    }
  }
  return ink;
}

// A label that takes its page's colour, and a button, a check box, a field
// and a choice given it by the window.
std::vector<std::pair<const char*, wxWindow*>> ColouredControls(krtPanel* page, const wxColour& colour) {
  wxArrayString items;
  items.Add("WWWW");
  auto* choice = new krtChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
  choice->SetSelection(0);
  const std::vector<std::pair<const char*, wxWindow*>> controls = {
      {"label", new krtStaticText(page, wxID_STATIC, "WWWW")},
      {"button", new krtButton(page, wxID_OK, "WWWW")},
      {"check box", new krtCheckBox(page, wxID_ANY, "WWWW")},
      {"field", new krtTextCtrl(page, wxID_ANY, "WWWW")},
      {"choice", choice},
  };
  for (const auto& [name, control] : controls) {
    if (name != std::string("label")) control->SetForegroundColour(colour);
    page->GetSizer()->Add(control, 0, wxALL, 4);
  }
  return controls;
}

// A colour a window gives a control (or the control takes from its page)
// gives way to the toolkit's disabled grey while the control is disabled,
// and comes back when it is enabled again. Looked at on the screen once the
// window is first drawn.
TEST_F(ControlsTest, DisabledControlsLookDisabled) {
  // The looks are read from the screen, where another program's window would stand over ours.
  ASSERT_TRUE(OnADisplayOfItsOwn());
  const wxColour blue(0x00, 0x33, 0x55);
  // Away from the corner where the windows of earlier tests on this display stood.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "colours", wxPoint(640, 640), wxSize(600, 300));
  auto* page = new krtPanel(frame, wxID_ANY);
  page->SetBackgroundColour(*wxWHITE);
  page->SetForegroundColour(blue);
  page->SetFont(wxFont(16, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  page->SetSizer(new wxGridSizer(2, wxSize(4, 4)));
  const auto disabled = ColouredControls(page, blue);
  const auto enabledAgain = ColouredControls(page, blue);
  for (const auto& entry : disabled) entry.second->Disable();
  for (const auto& entry : enabledAgain) {
    entry.second->Disable();
    entry.second->Enable();
  }
  frame->Show();
  page->Layout();
  // Steps long enough for the toolkit's drawing to come round between looks.
  bool drawn = false;
  for (int step = 0; step < 50 && !drawn; ++step) {
    PumpEvents(100);
    drawn = InkOf(enabledAgain[0].second, blue).exact > 20;
  }
  ASSERT_TRUE(drawn);
  for (const auto& [name, control] : disabled) {
    const Ink ink = InkOf(control, blue);
    EXPECT_EQ(ink.exact, 0) << name;
    EXPECT_GT(ink.grey, 20) << name;
  }
  for (const auto& [name, control] : enabledAgain) EXPECT_GT(InkOf(control, blue).exact, 20) << name;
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
  notebook->InsertPage(1, service, "localhost", false);
  PumpEvents(30);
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
  auto wheelHandled = [&] {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(notebook);
    wheel.m_wheelRotation = 120;
    return notebook->GetEventHandler()->ProcessEvent(wheel);
  };
  // Where the pointer is decides; over the tabs it is above the page.
  const wxPoint origin = page->ClientToScreen(wxPoint(0, 0));
  const wxSize size = page->GetSize();
  const bool overPage = krtPointInPage(wxGetMousePosition().x, wxGetMousePosition().y, origin.x, origin.y, size.x,
                                       size.y);
  EXPECT_EQ(wheelHandled(), !overPage) << "a wheel is consumed unless it is over the page";
  notebook->RemovePage(0);
  page->Destroy();
  EXPECT_TRUE(wheelHandled()) << "no page selected: consumed";
}

TEST_F(ControlsTest, SortHelpersTakeTheGridsSelection) {
  wxArrayInt rows;
  rows.push_back(2);
  rows.push_back(7);
  rows.push_back(4);
  const wxArrayInt down = SortArrayDescending(rows);
  const wxArrayInt up = SortArrayAscending(rows);
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[0], 7);
  EXPECT_EQ(down[2], 2);
  EXPECT_EQ(up[0], 2);
  EXPECT_EQ(up[2], 7);
}

}  // namespace
