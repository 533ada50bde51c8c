// The service rows of the main page: a row that comes while the window is
// already on the screen looks as one that was there when it opened; a row
// draws its parts where its layout puts them; its menu opens from its image,
// a right click and the keyboard, and only where it has an entry.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Look.h"
#include "link/ConnectionAccess.h"
#include "panel/PanelWindows.h"
#include "support/MainWindowFixture.h"
#include "support/PumpEvents.h"

namespace {

TEST_F(MainWindowTest, ARowAddedWhileOpenHasTheSizeAndPlaceOfOneThereAtTheStart) {
  OpenMainWindow();
  AddService({"10.0.0.1"});
  Tick();  // the first tick, as the window opens
  ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen() && Row(0)->IsShownOnScreen(); }));
  PumpEvents(200);
  AddService({"10.0.0.2"});
  Tick();
  PumpEvents(200);
  const wxRect first = Row(0)->GetRect();
  const wxRect added = Row(1)->GetRect();
  EXPECT_EQ(added.GetSize(), first.GetSize());
  EXPECT_EQ(added.y, first.y);
  EXPECT_GT(added.x, first.GetRight());
  // What a resize of the window would make of them.
  window->SendSizeEvent();
  PumpEvents(200);
  EXPECT_EQ(Row(0)->GetRect(), first);
  EXPECT_EQ(Row(1)->GetRect(), added);
}

// Whether any pixel of `area` differs from the row's light grey.
bool DrawnIn(const wxImage& image, const wxRect& area) {
  const wxColour grey = LookRowGrey();
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
      if (image.GetRed(x, y) != grey.Red() || image.GetGreen(x, y) != grey.Green() ||
          image.GetBlue(x, y) != grey.Blue())
        return true;
    }
  }
  return false;
}

TEST_F(MainWindowTest, ARowDrawsItsPartsInTheirPlacesAndCutsALongValue) {
  OpenMainWindow();
  // A version text far wider than its room.
  KRTRemoteConnection* service = AddService({"10.0.0.1"});
  ShareDaemon(service)->SetVersionSuffix(std::string(40, 'W').c_str());
  Tick();
  KRTRCDaemonOverviewPanel* row = Row(0);
  const RowLayout& layout = row->GetLayout();
  EXPECT_EQ(row->GetSize(), layout.size);
  wxBitmap bitmap(layout.size);
  {
    wxMemoryDC dc(bitmap);
    row->DrawOn(dc);
  }
  const wxImage image = bitmap.ConvertToImage();
  const wxColour frame = LookFrameBlue();
  EXPECT_EQ(wxColour(image.GetRed(1, 1), image.GetGreen(1, 1), image.GetBlue(1, 1)), frame);
  EXPECT_FALSE(DrawnIn(image, wxRect(layout.inner.GetTopLeft(), wxSize(8, 8))));
  EXPECT_TRUE(DrawnIn(image, layout.title));
  EXPECT_TRUE(DrawnIn(image, layout.menu));
  EXPECT_TRUE(DrawnIn(image, layout.stateIcon));
  for (size_t line = 0; line < RowLayout::kLines; ++line) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(DrawnIn(image, wxRect(layout.labels[line], wxSize(20, layout.values[line].height))));
    EXPECT_TRUE(DrawnIn(image, layout.values[line]));
    // Nothing right of a value's room: the long version is cut.
    const wxRect right(layout.values[line].GetRight() + 1, layout.values[line].y,
                       layout.inner.GetRight() - layout.values[line].GetRight(), layout.values[line].height);
    EXPECT_FALSE(DrawnIn(image, right));
  }
}

// Records the menus the rows show instead of showing them.
class MenuRecorder : public PanelWindowProvider {
 public:
  MenuRecorder() { SetPanelWindowProvider(this); }
  ~MenuRecorder() override { SetPanelWindowProvider(nullptr); }
  KeptWindow* NewStatusDetails(KRTRCDaemonConfigPanel*, KRTUnitGroup*, KRTRemoteConnection*) override {
    return nullptr;
  }
  KeptWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel*, KRTRemoteConnection*, KRTUnitGroup*) override {
    return nullptr;
  }
  KeptWindow* NewPreferences(KRTRCDaemonConfigPanel*, KRTRemoteConnection*) override { return nullptr; }
  void ShowPopupMenu(wxWindow*, wxMenu* menu) override {
    std::string labels;
    for (wxMenuItem* item : menu->GetMenuItems()) labels += item->GetItemLabelText().utf8_string();
    shown.push_back(labels);
  }
  std::vector<std::string> shown;
};

TEST_F(MainWindowTest, ARowsMenuOpensFromItsImageARightClickAndTheKeyboard) {
  OpenMainWindow();
  AddService({"10.0.0.1"});  // Online: "Connect"
  AddService({"10.0.0.2"});
  KRTRemoteConnection* failed = AddService({"10.0.0.3"});
  failed->SetState(kKRTStateError);  // its menu button is disabled
  Tick();
  const auto click = [](KRTRCDaemonOverviewPanel* row, wxEventType type, wxPoint at) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(row);
    row->ProcessWindowEvent(event);
  };
  const auto key = [](KRTRCDaemonOverviewPanel* row, int code) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(row);
    row->ProcessWindowEvent(event);
  };
  struct Case {
    const char* what;
    size_t row;
    std::function<void(KRTRCDaemonOverviewPanel*)> act;
    std::vector<std::string> menus;
  };
  const std::vector<Case> cases = {
      {"click on the menu image", 0,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_LEFT_UP, row->GetLayout().menu.GetPosition()); },
       {"Connect"}},
      {"click beside it", 0,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_LEFT_UP, row->GetLayout().labels[0]); }, {}},
      {"right click on a line", 1,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_RIGHT_UP, row->GetLayout().labels[2]); },
       {"Connect"}},
      {"space and the menu key", 0,
       [&](KRTRCDaemonOverviewPanel* row) {
         key(row, WXK_SPACE);
         key(row, WXK_MENU);
         key(row, 'A');
       },
       {"Connect", "Connect"}},
      {"a disabled image, clicked", 2,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_LEFT_UP, row->GetLayout().menu.GetPosition()); }, {}},
      {"a disabled image, from the keyboard", 2, [&](KRTRCDaemonOverviewPanel* row) { key(row, WXK_RETURN); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuRecorder menus;
    c.act(Row(c.row));
    EXPECT_EQ(menus.shown, c.menus);
  }
  EXPECT_FALSE(Row(2)->GetView().menuEnabled);
  // The keys reach a row that Tab can reach.
  EXPECT_TRUE(Row(0)->AcceptsFocusFromKeyboard());
}

}  // namespace
