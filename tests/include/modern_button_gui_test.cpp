// krtModernButton as a window: its images and its clicks (its state machine
// alone: button_state_machine_test.cpp).
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>

#include "graphics/KRTImages.h"
#include "support/GuiTest.h"
#include "support/KitTestAccess.h"
#include "support/OwnDisplay.h"
#include "support/PumpEvents.h"
#include "support/ToolkitCall.h"
#include "wx/krtWx.h"

namespace {

// Puts one 32x32 button on a panel, using the named image set, and hands it each bitmap of the set
// explicitly. Every left release that reaches the fixture's handler is counted in clicks.
class ModernButtonWindow : public GuiTest {
 protected:
  void SetUp() override {
    wxFrame* frame = NewFrame();
    auto* panel = new wxPanel(frame);
    const wxString name = "krtlib/graphics/buttons/button_plus.xpm";
    images = KRTGetButtonImages(name);
    button = new krtModernButton(panel, wxID_STATIC, images.normal, wxPoint(10, 10), wxSize(32, 32));
    // Shared bitmaps, so that the test can tell which one is on screen.
    button->SetPressedBitmap(images.pressed);
    button->SetBitmap(images.normal);
    button->SetDisabledBitmap(images.disabled);
    button->SetHoverBitmap(images.hover);
    // Skip lets the release go on to the button's own handling after it is counted.
    button->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
      ++clicks;
      event.Skip();
    });
    // Pumping lets the frame and button come up before a test starts.
    PumpEvents(50);
  }

  // Builds a release in the button's own coordinates; the default (5, 5) lies inside the 32x32
  // button, while a caller may pass a point outside it.
  wxMouseEvent Release(int x = 5, int y = 5) {
    wxMouseEvent event(wxEVT_LEFT_UP);
    event.SetEventObject(button);
    event.SetId(button->GetId());
    event.SetPosition(wxPoint(x, y));
    return event;
  }

  KRTButtonImages images;
  krtModernButton* button = nullptr;
  int clicks = 0;
};

// Whether GTK shows a tooltip anywhere on the screen: its tooltip window is
// a top-level window of its own. GTK is loaded with wx; its functions are
// found at run time.
bool ToolkitShowsATooltip() {
  // Mirrors GLib's GList layout (data, next, previous), so the list from gtk_window_list_toplevels
  // can be walked without GLib headers.
  struct List {
    void* data;
    List* next;
    List* previous;
  };
  auto typeName = ToolkitCall<const char* (*)(void*)>("g_type_name_from_instance");
  auto mapped = ToolkitCall<int (*)(void*)>("gtk_widget_get_mapped");
  // The returned list belongs to the caller and is freed below with g_list_free; only the list
  // cells are freed, not the windows.
  List* toplevels = ToolkitCall<List* (*)()>("gtk_window_list_toplevels")();
  bool shown = false;
  for (List* window = toplevels; window != nullptr; window = window->next)
    shown = shown || (std::string(typeName(window->data)) == "GtkTooltipWindow" && mapped(window->data));
  ToolkitCall<void (*)(List*)>("g_list_free")(toplevels);
  return shown;
}

// A click that opens a window (here one just below the button, where the
// tooltip comes up) leaves no tooltip on top of it while the pointer stays
// on the button, moving a little as a hand does; once the pointer has left,
// the tooltip comes again. Real pointer moves and clicks.
TEST_F(ModernButtonWindow, AWindowOpenedByAClickGetsNoTooltipOnTop) {
  // Real pointer moves need a display no other program moves the pointer on.
  ASSERT_TRUE(OnADisplayOfItsOwn());
  button->SetToolTip("Preferences");
  wxDialog* opened = nullptr;
  // This handler opens a 300x200 dialog just below the button, where the tooltip would appear, on
  // each release.
  button->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& event) {
    const wxPoint below = button->GetScreenPosition() + wxPoint(0, button->GetSize().y + 2);
    opened = new wxDialog(wxGetTopLevelParent(button), wxID_ANY, "opened", below, wxSize(300, 200));
    opened->Show();
    event.Skip();
  });
  // The frame was shown before the panel came: the panel fills it now.
  wxGetTopLevelParent(button)->SendSizeEvent();
  // The pointer positions below are taken from the button's screen position, so that position must
  // be final: button on screen and panel wider than 100 pixels.
  ASSERT_TRUE(PumpUntil([this] { return button->IsShownOnScreen() && button->GetParent()->GetSize().x > 100; }));
  const wxPoint over = button->GetScreenPosition() + wxPoint(16, 16);
  // 200 pixels right of the button's corner is well outside the 32-pixel button.
  const wxPoint away = button->GetScreenPosition() + wxPoint(200, 0);
  wxUIActionSimulator user;
  user.MouseMove(over);
  ASSERT_TRUE(PumpUntil(ToolkitShowsATooltip)) << "the tooltip never came";

  user.MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return opened != nullptr && opened->IsShownOnScreen(); }));
  // Right after the click opens the window, the button has put its tooltip to sleep.
  EXPECT_FALSE(KitTestAccess::IsToolTipAwake(*button));
  EXPECT_TRUE(PumpUntil([] { return !ToolkitShowsATooltip(); }));
  // A one-pixel move stays over the button, like a resting hand, and must not wake the tooltip.
  user.MouseMove(over + wxPoint(1, 1));
  PumpEvents(1500);  // the toolkit's delay, well past
  EXPECT_FALSE(ToolkitShowsATooltip());
  EXPECT_EQ(button->GetToolTipText(), "Preferences") << "the text stays";

  user.MouseMove(away);
  // Leaving the button wakes the tooltip, so the next move over it shows the tooltip again.
  ASSERT_TRUE(PumpUntil([this] { return KitTestAccess::IsToolTipAwake(*button); }));
  user.MouseMove(over);
  EXPECT_TRUE(PumpUntil(ToolkitShowsATooltip));
  user.MouseMove(away);
  EXPECT_TRUE(PumpUntil([] { return !ToolkitShowsATooltip(); }));
}

// Enable(false) changes the button's own state and image, while the window stays enabled, so
// releases still reach it and must be dropped by the button.
TEST_F(ModernButtonWindow, DisabledButtonDropsReleaseOnEveryPath) {
  button->Enable(false);
  EXPECT_TRUE(KitTestAccess::CurrentBitmap(*button).IsSameAs(images.disabled));
  EXPECT_TRUE(button->IsEnabled()) << "the window itself stays enabled";

  wxMouseEvent release = Release();
  // ProcessEvent returns false: no handler claimed the release.
  EXPECT_FALSE(button->GetEventHandler()->ProcessEvent(release));
  // AddPendingEvent queues a copy, while QueueEvent takes ownership of the clone; both arrive only
  // while PumpEvents runs.
  button->GetEventHandler()->AddPendingEvent(Release());
  button->GetEventHandler()->QueueEvent(Release().Clone());
  PumpEvents(30);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(KitTestAccess::CurrentBitmap(*button).IsSameAs(images.disabled));
}

// This handler is bound after the fixture's and records whether the hover image was already up
// when the owner's code ran.
TEST_F(ModernButtonWindow, EnabledReleaseRunsTheOwnerFirstThenShowsHover) {
  bool imageWasUpdatedBeforeOwner = true;
  button->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& event) {
    imageWasUpdatedBeforeOwner = KitTestAccess::CurrentBitmap(*button).IsSameAs(images.hover);
    event.Skip();
  });
  wxMouseEvent release = Release();
  button->GetEventHandler()->ProcessEvent(release);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(imageWasUpdatedBeforeOwner);
  EXPECT_TRUE(KitTestAccess::CurrentBitmap(*button).IsSameAs(images.hover));
  // After a click the hover image stays, and the running hover timer is what later takes it down.
  EXPECT_TRUE(KitTestAccess::IsHoverTimerRunning(*button));
}

TEST_F(ModernButtonWindow, QueuedReleaseWhileEnabledArrives) {
  button->GetEventHandler()->AddPendingEvent(Release());
  PumpEvents(30);
  EXPECT_EQ(clicks, 1);
}

// A press switches to the pressed image; the release at x = 100 is outside the 32-pixel button.
TEST_F(ModernButtonWindow, ReleaseAwayFromTheButtonIsNoClick) {
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(press);
  EXPECT_TRUE(KitTestAccess::CurrentBitmap(*button).IsSameAs(images.pressed));
  wxMouseEvent release = Release(100, 5);
  button->GetEventHandler()->ProcessEvent(release);
  EXPECT_EQ(clicks, 0);
  // Even a release away from the button leaves the pressed image.
  EXPECT_FALSE(KitTestAccess::CurrentBitmap(*button).IsSameAs(images.pressed));
}

TEST_F(ModernButtonWindow, EnableSwapsTheImage) {
  EXPECT_TRUE(KitTestAccess::CurrentBitmap(*button).IsSameAs(images.normal));
  // The test checks Enable's return value as well: false when disabling, true when enabling again.
  EXPECT_FALSE(button->Enable(false));
  EXPECT_FALSE(button->IsButtonEnabled());
  EXPECT_TRUE(button->Enable(true));
  EXPECT_TRUE(KitTestAccess::CurrentBitmap(*button).IsSameAs(images.normal));
  button->Disable();
  EXPECT_FALSE(button->IsButtonEnabled());
  // Setting the normal bitmap enables the button state again, the same as KRTSetButtonImages does
  // below.
  button->SetBitmap(images.normal);
  EXPECT_TRUE(button->IsButtonEnabled());
}

// Compares RGB data only: 3 bytes per pixel, so alpha is not part of the comparison.
bool SamePixels(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  // The size check comes first, so std::equal never reads past the end of y's data.
  return x.GetSize() == y.GetSize() &&
         std::equal(x.GetData(), x.GetData() + 3 * x.GetWidth() * x.GetHeight(), y.GetData());
}

// A second button on the same panel, made without a bitmap.
TEST_F(ModernButtonWindow, NamedImageSetGoesOntoAButton) {
  auto* other = new krtModernButton(button->GetParent(), wxID_STATIC, wxNullBitmap, wxPoint(50, 10), wxSize(32, 32));
  EXPECT_FALSE(KitTestAccess::CurrentBitmap(*other).IsOk()) << "nothing shown before the first image";
  other->Enable(false);
  // Its images are compared by pixels rather than IsSameAs, since they are not the fixture's
  // bitmap objects.
  KRTSetButtonImages(*other, "krtlib/graphics/buttons/button_plus.xpm");
  EXPECT_TRUE(other->IsButtonEnabled()) << "the normal image enables the button";
  EXPECT_TRUE(SamePixels(KitTestAccess::CurrentBitmap(*other), images.normal));
  other->Enable(false);
  EXPECT_TRUE(SamePixels(KitTestAccess::CurrentBitmap(*other), images.disabled));
}

}  // namespace
