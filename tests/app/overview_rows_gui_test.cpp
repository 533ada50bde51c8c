// The service rows of the main page: a row that comes while the window is
// already on the screen looks as one that was there when it opened; a row
// draws its parts where its layout puts them, a text cut to its room with an
// ellipsis and whole in its tooltip, and a mark a user sees when it has the
// focus; its menu opens from its image and a right click at the pointer,
// from the keyboard at the row, and only where it has an entry.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/Look.h"
#include "link/ConnectionAccess.h"
#include "link/HostNameLookups.h"
#include "model/KRTNetAddr.h"
#include "panel/PanelWindows.h"
#include "support/HostNameLookupsTestAccess.h"
#include "support/MainWindowFixture.h"
#include "support/PumpEvents.h"
#include "support/WaitUntil.h"

namespace overview_rows_gui_test {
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

// The row as its window draws it.
wxImage Drawn(KRTRCDaemonOverviewPanel* row) {
  wxBitmap bitmap(row->GetLayout().size);
  {
    wxMemoryDC dc(bitmap);
    row->DrawOn(dc);
  }
  return bitmap.ConvertToImage();
}

// Whether the text drawn in `room` ends with an ellipsis: its last letter
// has ink in the lower half of the line only, where a cut letter reaches
// higher.
bool EndsWithAnEllipsis(const wxImage& image, const wxRect& room) {
  int last = -1;
  for (int x = room.GetLeft(); x <= room.GetRight(); ++x)
    if (DrawnIn(image, wxRect(x, room.y, 1, room.height))) last = x;
  if (last < room.GetLeft() + 3) return false;
  const wxRect end(last - 2, room.y, 3, room.height / 2);
  return !DrawnIn(image, end);
}

// WCAG's contrast ratio of two colours.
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

wxColour PixelAt(const wxImage& image, wxPoint at) {
  return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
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
  void ShowPopupMenu(wxWindow*, wxMenu* menu, const wxPoint& at = wxDefaultPosition) override {
    std::string labels;
    for (wxMenuItem* item : menu->GetMenuItems()) labels += item->GetItemLabelText().utf8_string();
    shown.push_back(labels);
    places.push_back(at);
  }
  std::vector<std::string> shown;
  std::vector<wxPoint> places;  // in the row; wxDefaultPosition at the pointer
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
  // Each menu shown, with where it opens: at the pointer, or under the
  // row's menu image.
  enum Place { kPointer, kRow };
  using Shown = std::pair<std::string, Place>;
  struct Case {
    const char* what;
    size_t row;
    std::function<void(KRTRCDaemonOverviewPanel*)> act;
    std::vector<Shown> menus;
  };
  const std::vector<Case> cases = {
      {"click on the menu image",
       0,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_LEFT_UP, row->GetLayout().menu.GetPosition()); },
       {{"Connect", kPointer}}},
      {"click beside it",
       0,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_LEFT_UP, row->GetLayout().labels[0]); },
       {}},
      {"right click on a line",
       1,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_RIGHT_UP, row->GetLayout().labels[2]); },
       {{"Connect", kPointer}}},
      {"space, the menu key and Enter",
       0,
       [&](KRTRCDaemonOverviewPanel* row) {
         key(row, WXK_SPACE);
         key(row, WXK_MENU);
         key(row, 'A');
         key(row, WXK_RETURN);
       },
       {{"Connect", kRow}, {"Connect", kRow}, {"Connect", kRow}}},
      {"a disabled image, clicked",
       2,
       [&](KRTRCDaemonOverviewPanel* row) { click(row, wxEVT_LEFT_UP, row->GetLayout().menu.GetPosition()); },
       {}},
      {"a disabled image, from the keyboard", 2, [&](KRTRCDaemonOverviewPanel* row) { key(row, WXK_RETURN); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuRecorder menus;
    c.act(Row(c.row));
    std::vector<std::string> labels;
    std::vector<wxPoint> places;
    for (const Shown& shown : c.menus) {
      labels.push_back(shown.first);
      places.push_back(shown.second == kRow ? Row(c.row)->GetLayout().keyMenu : wxDefaultPosition);
    }
    EXPECT_EQ(menus.shown, labels);
    EXPECT_EQ(menus.places, places);
  }
  EXPECT_FALSE(Row(2)->GetView().menuEnabled);
  // The keys reach a row that Tab can reach.
  EXPECT_TRUE(Row(0)->AcceptsFocusFromKeyboard());
}

TEST_F(MainWindowTest, TheFocusedRowShowsAMarkAUserSeesAtAGlance) {
  OpenMainWindow();
  AddService({"10.0.0.1"});
  Tick();
  KRTRCDaemonOverviewPanel* row = Row(0);
  const auto focus = [row](wxEventType type) {
    wxFocusEvent event(type, row->GetId());
    event.SetEventObject(row);
    row->ProcessWindowEvent(event);
  };
  focus(wxEVT_SET_FOCUS);
  const wxImage marked = Drawn(row);
  focus(wxEVT_KILL_FOCUS);
  const wxImage unmarked = Drawn(row);

  // The middle of each side of the light panel, and the way inwards.
  const wxRect& inner = row->GetLayout().inner;
  const wxPoint middle(inner.x + inner.width / 2, inner.y + inner.height / 2);
  struct Side {
    const char* name;
    wxPoint edge;
    wxPoint inwards;
  };
  const Side sides[] = {{"left", wxPoint(inner.GetLeft(), middle.y), wxPoint(1, 0)},
                        {"right", wxPoint(inner.GetRight(), middle.y), wxPoint(-1, 0)},
                        {"top", wxPoint(middle.x, inner.GetTop()), wxPoint(0, 1)},
                        {"bottom", wxPoint(middle.x, inner.GetBottom()), wxPoint(0, -1)}};
  const wxColour grey = LookRowGrey();
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    int width = 0;
    wxPoint at = side.edge;
    while (width < 10 && PixelAt(marked, at) != grey) {
      EXPECT_GE(Contrast(PixelAt(marked, at), grey), 3.0);
      ++width;
      at += side.inwards;
    }
    EXPECT_GE(width, 2);
    EXPECT_EQ(PixelAt(unmarked, side.edge), grey) << "no mark without the focus";
  }
}

// A host name as long as a title may be, far wider than its room.
std::string WideHostName(const KRTNetAddr*) { return std::string(23, 'W'); }

TEST_F(MainWindowTest, ACutTitleOrValueEndsWithAnEllipsisAndIsWholeInItsTooltip) {
  HostNameLookupsTestAccess::UseResolver(&WideHostName);
  OpenMainWindow();
  KRTRemoteConnection* service = AddService({"10.0.0.1"});
  ShareDaemon(service)->SetVersionSuffix(std::string(40, 'W').c_str());
  KRTRCDaemonOverviewPanel* row = nullptr;
  EXPECT_TRUE(PumpUntil([&] {
    Tick();
    row = Row(0);
    return row->GetView().title == WideHostName(nullptr);
  }));
  EXPECT_TRUE(WaitUntil([] { return HostNameLookupsTestAccess::ThreadCount(HostNameLookups::Shared()) == 0; },
                        std::chrono::seconds(10)));
  HostNameLookupsTestAccess::UseResolver(nullptr);
  const RowLayout& layout = row->GetLayout();
  const auto point = [row](wxEventType type, wxPoint at) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(row);
    row->ProcessWindowEvent(event);
  };

  const wxImage image = Drawn(row);
  EXPECT_TRUE(EndsWithAnEllipsis(image, layout.title));
  EXPECT_TRUE(EndsWithAnEllipsis(image, layout.values[1]));
  EXPECT_FALSE(EndsWithAnEllipsis(image, layout.values[0])) << "a state that fits is whole";

  struct Case {
    const char* where;
    wxPoint at;
    std::string tip;
  };
  const std::vector<Case> cases = {
      {"the title", layout.title.GetTopLeft() + wxPoint(2, 2), row->GetView().title},
      {"the version", layout.values[1].GetTopLeft() + wxPoint(2, 2), row->GetView().version},
      {"a state that fits", layout.values[0].GetTopLeft() + wxPoint(2, 2), ""},
      {"the version's label", layout.labels[1] + wxPoint(2, 2), ""},
      {"the version again", layout.values[1].GetTopLeft() + wxPoint(2, 2), row->GetView().version},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    point(wxEVT_MOTION, c.at);
    EXPECT_EQ(row->GetToolTipText().utf8_string(), c.tip);
  }
  // A new version under the pointer is the tooltip's at once.
  ShareDaemon(service)->SetVersionSuffix(std::string(40, 'M').c_str());
  Tick();
  EXPECT_EQ(row->GetToolTipText().utf8_string(), row->GetView().version);
  EXPECT_NE(row->GetView().version.find("MMMM"), std::string::npos);
  point(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
  EXPECT_EQ(row->GetToolTipText(), "");
}

}  // namespace
}  // namespace overview_rows_gui_test
