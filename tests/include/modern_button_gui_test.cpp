// krtModernButton as a window: its images and its clicks (its state machine
// alone: button_state_machine_test.cpp).
#include <gtest/gtest.h>
#include <wx/panel.h>

#include <algorithm>

#include "graphics/KRTImages.h"
#include "support/GuiTest.h"
#include "support/PumpEvents.h"
#include "wx/krtWx.h"

namespace {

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
    button->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
      ++clicks;
      event.Skip();
    });
    PumpEvents(50);
  }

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

TEST_F(ModernButtonWindow, DisabledButtonDropsReleaseOnEveryPath) {
  button->Enable(false);
  EXPECT_TRUE(button->GetCurrentBitmap().IsSameAs(images.disabled));
  EXPECT_TRUE(button->IsEnabled()) << "the window itself stays enabled";

  wxMouseEvent release = Release();
  EXPECT_FALSE(button->GetEventHandler()->ProcessEvent(release));
  button->GetEventHandler()->AddPendingEvent(Release());
  button->GetEventHandler()->QueueEvent(Release().Clone());
  PumpEvents(30);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->GetCurrentBitmap().IsSameAs(images.disabled));
}

TEST_F(ModernButtonWindow, EnabledReleaseRunsTheOwnerFirstThenShowsHover) {
  bool imageWasUpdatedBeforeOwner = true;
  button->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& event) {
    imageWasUpdatedBeforeOwner = button->GetCurrentBitmap().IsSameAs(images.hover);
    event.Skip();
  });
  wxMouseEvent release = Release();
  button->GetEventHandler()->ProcessEvent(release);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(imageWasUpdatedBeforeOwner);
  EXPECT_TRUE(button->GetCurrentBitmap().IsSameAs(images.hover));
  EXPECT_TRUE(button->IsHoverTimerRunning());
}

TEST_F(ModernButtonWindow, QueuedReleaseWhileEnabledArrives) {
  button->GetEventHandler()->AddPendingEvent(Release());
  PumpEvents(30);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ModernButtonWindow, ReleaseAwayFromTheButtonIsNoClick) {
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(press);
  EXPECT_TRUE(button->GetCurrentBitmap().IsSameAs(images.pressed));
  wxMouseEvent release = Release(100, 5);
  button->GetEventHandler()->ProcessEvent(release);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->GetCurrentBitmap().IsSameAs(images.pressed));
}

TEST_F(ModernButtonWindow, EnableSwapsTheImage) {
  EXPECT_TRUE(button->GetCurrentBitmap().IsSameAs(images.normal));
  EXPECT_FALSE(button->Enable(false));
  EXPECT_FALSE(button->IsButtonEnabled());
  EXPECT_TRUE(button->Enable(true));
  EXPECT_TRUE(button->GetCurrentBitmap().IsSameAs(images.normal));
  button->Disable();
  EXPECT_FALSE(button->IsButtonEnabled());
  button->SetBitmap(images.normal);
  EXPECT_TRUE(button->IsButtonEnabled());
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  return x.GetSize() == y.GetSize() &&
         std::equal(x.GetData(), x.GetData() + 3 * x.GetWidth() * x.GetHeight(), y.GetData());
}

TEST_F(ModernButtonWindow, NamedImageSetGoesOntoAButton) {
  auto* other = new krtModernButton(button->GetParent(), wxID_STATIC, wxNullBitmap, wxPoint(50, 10), wxSize(32, 32));
  EXPECT_FALSE(other->GetCurrentBitmap().IsOk()) << "nothing shown before the first image";
  other->Enable(false);
  KRTSetButtonImages(*other, "krtlib/graphics/buttons/button_plus.xpm");
  EXPECT_TRUE(other->IsButtonEnabled()) << "the normal image enables the button";
  EXPECT_TRUE(SamePixels(other->GetCurrentBitmap(), images.normal));
  other->Enable(false);
  EXPECT_TRUE(SamePixels(other->GetCurrentBitmap(), images.disabled));
}

}  // namespace
