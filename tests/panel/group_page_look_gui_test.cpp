// How a service's page looks whatever it held before: the layout after the
// group list was once empty, and selected rows readable with and without
// the grid's focus.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/GroupPageFixture.h"
#include "support/KitTestAccess.h"
#include "support/MessageBoxHook.h"

namespace {

// Where every window of the page stands, as wx has it and as GTK has
// allocated it, by its path of child indices below the page.
using Layout = std::map<std::string, std::pair<wxRect, wxRect>>;

wxRect Allocation(wxWindow* window) {
  struct Allocated {
    int x, y, width, height;
  };
  using GetAllocation = void (*)(void*, Allocated*);
  static const auto get = reinterpret_cast<GetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
  Allocated a{};
  if (get && window->GetHandle()) get(window->GetHandle(), &a);
  return wxRect(a.x, a.y, a.width, a.height);
}

void Collect(wxWindow* window, const std::string& path, Layout* layout) {
  (*layout)[path] = {window->GetRect(), Allocation(window)};
  // The grid's own windows follow its rows; the grid's frame is what counts.
  if (dynamic_cast<wxGrid*>(window)) return;
  int index = 0;
  for (wxWindow* child : window->GetChildren()) Collect(child, path + "/" + std::to_string(index++), layout);
}

// Once the page has been drawn and the toolkit's sizes have settled: the
// same twice in a row, a loaded machine given up to five seconds.
Layout LayoutOf(KRTRCDaemonConfigPanel* page) {
  Layout layout, last;
  for (int pass = 0; pass < 50; ++pass) {
    PumpEvents(100);
    last = std::move(layout);
    layout.clear();
    Collect(page, "page", &layout);
    if (pass >= 2 && layout == last) break;
  }
  return layout;
}

// The windows whose place differs, for the failure message.
std::vector<std::string> Moved(const Layout& before, const Layout& after) {
  std::vector<std::string> moved;
  for (const auto& [path, places] : before) {
    auto found = after.find(path);
    if (found == after.end() || found->second != places) moved.push_back(path);
  }
  return moved;
}

// WCAG contrast ratio of two colours, 1 to 21.
double Contrast(const wxColour& a, const wxColour& b) {
  const auto luminance = [](const wxColour& c) {
    const auto linear = [](unsigned char v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.Red()) + 0.7152 * linear(c.Green()) + 0.0722 * linear(c.Blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Draws a grid cell as selected and gives the contrast between its
// background (its most frequent colour) and its text (the colour that
// stands out most from it).
double SelectedCellContrast(wxGrid* grid, int row, int column) {
  wxBitmap bitmap(grid->GetColSize(column), grid->GetRowSize(row));
  {
    wxMemoryDC dc(bitmap);
    wxGridCellAttrPtr attr = grid->GetOrCreateCellAttrPtr(row, column);
    attr->GetRendererPtr(grid, row, column)->Draw(*grid, *attr, dc, wxRect(bitmap.GetSize()), row, column, true);
  }
  const wxImage image = bitmap.ConvertToImage();
  std::map<unsigned long, int> counts;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      ++counts[wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetRGB()];
  unsigned long background = 0;
  int most = 0;
  for (const auto& [rgb, count] : counts)
    if (count > most) std::tie(background, most) = std::tie(rgb, count);
  double best = 1;
  for (const auto& entry : counts) {
    wxColour a, b;
    a.SetRGB(wxUint32(entry.first));
    b.SetRGB(wxUint32(background));
    best = std::max(best, Contrast(a, b));
  }
  return best;
}

class GroupPageLookTest : public GroupPageTest {
 protected:
  void SetUp() override {
    // Taller than the page needs, as a user may make it: the group area
    // takes the height the statistics area leaves, so a statistics area
    // laid out with texts of the wrong size shows in both.
    ListenOnAFreePort();
    window = new KRTRCMainDialog(nullptr, "KRT Remote Control");
    window->SetSize(1280, 1000);
    window->Show();
    SetPanelWindowProvider(&windows);
  }

  void ShowPage(size_t row) {
    Tick();
    window->GetNotebook()->SetSelection(window->GetNotebook()->FindPage(Page(row)));
    Tick();
  }
};

TEST_F(GroupPageLookTest, LayoutStaysAsItWasOnceTheGroupListWasEmpty) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1", 3);
  ShowPage(0);
  KRTRCDaemonConfigPanel* page = Page(0);
  const Layout filled = LayoutOf(page);

  MessageBoxHook hook;
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnDeleteAllGroups);
  Tick();
  ASSERT_EQ(GridOf(page)->GetNumberRows(), 0);
  EXPECT_EQ(Moved(filled, LayoutOf(page)), std::vector<std::string>{});

  for (uint32_t id = 1; id <= 3; ++id) AddGroup(connection, id);
  connection->GetDaemon()->SetRowsDirty(1);
  Tick();
  ASSERT_EQ(GridOf(page)->GetNumberRows(), 3);
  EXPECT_EQ(Moved(filled, LayoutOf(page)), std::vector<std::string>{});

  // A page that started without groups and got them later looks the same.
  KRTRemoteConnection* empty = AddLoggedIn("10.0.0.2", 0);
  ShowPage(1);
  LayoutOf(Page(1));
  for (uint32_t id = 1; id <= 3; ++id) AddGroup(empty, id);
  empty->GetDaemon()->SetRowsDirty(1);
  Tick();
  EXPECT_EQ(Moved(filled, LayoutOf(Page(1))), std::vector<std::string>{});
}

TEST_F(GroupPageLookTest, SelectedRowsStayReadableWithAndWithoutTheGridsFocus) {
  AddLoggedIn("10.0.0.1", 3);
  ShowPage(0);
  wxGrid* grid = GridOf(Page(0));
  Select(Page(0), {1});
  // Without the focus the grid draws a selection on the theme's button
  // shadow, in the selection's text colour.
  FindControl<krtTextCtrl>(window, KRTRCMainDialog::kAddressId)->SetFocus();
  PumpEvents(100);
  ASSERT_FALSE(grid->HasFocus());
  EXPECT_GE(SelectedCellContrast(grid, 1, kColOwner), 4.5);
  EXPECT_GE(Contrast(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), grid->GetSelectionForeground()), 4.5);
  // With the focus, on the selection's own background.
  EXPECT_GE(Contrast(grid->GetSelectionBackground(), grid->GetSelectionForeground()), 4.5);
  grid->GetGridWindow()->SetFocus();
  PumpEvents(100);
  if (grid->HasFocus()) {
    EXPECT_GE(SelectedCellContrast(grid, 1, kColOwner), 4.5);
  }
  // Selected rows still stand out from the others.
  EXPECT_NE(grid->GetSelectionBackground(), grid->GetDefaultCellBackgroundColour());
}

// A click whose file dialog is cancelled reaches the button like any other:
// it is drawn released again, not left pressed until the next click.
TEST_F(GroupPageLookTest, AButtonWhoseFileDialogWasCancelledIsDrawnReleased) {
  AddLoggedIn("10.0.0.1", 1);
  ShowPage(0);
  KRTRCDaemonConfigPanel* page = Page(0);
  MessageBoxHook hook;
  hook.OnOtherDialog([](wxDialog*) { return int(wxID_CANCEL); });
  for (krtModernButton* button : {ToolButtonOf(page, kBtnSaveConfiguration), ToolButtonOf(page, kBtnOpenConfiguration),
                                  SaveStatisticsButtonOf(page)}) {
    ASSERT_TRUE(WaitUntilLaidOut(button));
    const wxPoint middle(button->GetClientSize().x / 2, button->GetClientSize().y / 2);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(middle);
    button->GetEventHandler()->ProcessEvent(down);
    const wxBitmap pressed = KitTestAccess::CurrentBitmap(*button);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(middle);
    button->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(KitTestAccess::CurrentBitmap(*button).IsSameAs(pressed)) << button->GetToolTipText();
  }
  EXPECT_EQ(hook.Count(), 3u);  // each click's file dialog, cancelled
}

}  // namespace
