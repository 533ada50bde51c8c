// krtModernButton: its state machine as a table, then the window itself.
#include <gtest/gtest.h>
#include <wx/panel.h>

#include <algorithm>
#include <string>

#include "graphics/KRTImages.h"
#include "support/GuiTest.h"
#include "support/PumpEvents.h"
#include "wx/krtWx.h"

namespace {

// Stand-in image: id 0 holds no pixels; equal ids share their data.
struct FakeImage {
  // Zero means no image; the other ids come from the enum below.
  int id = 0;
  bool IsOk() const { return id != 0; }
  bool IsSameAs(const FakeImage& other) const { return id == other.id; }
};

// Values 1 to 4 index "0nhpd" in Letter, so kHover (2) prints as 'h'.
enum { kNormal = 1, kHover = 2, kPressed = 3, kDisabled = 4 };

// The four strings of a case have one letter per action, in the same order.
struct MachineCase {
  const char* what;
  bool hasHover;
  bool hasPressed;
  // N new normal image, D press, U release, M motion, I/O timer tick with the
  // cursor inside/outside, E enable, X disable.
  const char* actions;
  // Per action: the image drawn (n, h, p, d) or '-' for none.
  const char* drawn;
  // Per action: s timer started, x stopped, '-' neither.
  const char* timer;
  // Per action: y passed on, n consumed.
  const char* passed;
};

// A null show means nothing was drawn for that step, printed as '-'.
char Letter(const FakeImage* image) {
  if (image == nullptr) return '-';
  return "0nhpd"[image->id];
}

// For example, in "NMDUO" the first motion draws hover and starts the timer. The press draws
// pressed, and the release draws hover again and restarts the timer. The outside tick then draws
// normal and stops the timer.
TEST(ModernButtonMachine, EdgeCases) {
  const MachineCase cases[] = {
      {"idle, hover, press, release, leave", true, true, "NMDUO", "nhphn", "-s-sx", "yyyyy"},
      {"disabled: press, release and motion change nothing", true, true, "NXDUM", "nd---", "-----", "yynnn"},
      {"disable twice draws once; enable on enabled does not draw", true, true, "NXXEE", "nd-n-", "-----", "yyyyy"},
      {"no hover image: motion draws nothing, release shows normal", false, true, "NMDU", "n-pn", "----", "yyyy"},
      {"no pressed image: press keeps image but blocks hover", true, false, "NDMU", "n--h", "---s", "yyyy"},
      {"motion over the hover image draws once", true, true, "NMM", "nh-", "-s-", "yyy"},
      {"leaving while pressed: tick shows normal, clears pressed", true, true, "NMDOM", "nhpnh", "-s-xs", "yyyyy"},
      {"tick inside keeps the hover image", true, true, "NMI", "nh-", "-s-", "yyy"},
      {"disabled while hovering: tick stops timer, image stays", true, true, "NMXO", "nhd-", "-s-x", "yyyy"},
      {"enable over the button shows normal, next motion hover", true, true, "NMXEM", "nhdnh", "-s--s", "yyyyy"},
  };
  for (const MachineCase& c : cases) {
    // Each case gets a new machine, so no state carries over between rows.
    krtButtonStateMachine<FakeImage> machine(FakeImage{kNormal});
    if (c.hasHover) machine.SetHoverImage(FakeImage{kHover});
    if (c.hasPressed) machine.SetPressedImage(FakeImage{kPressed});
    machine.SetDisabledImage(FakeImage{kDisabled});
    std::string drawn, timer, passed;
    for (const char* a = c.actions; *a; ++a) {
      krtButtonStateMachine<FakeImage>::Step step;
      switch (*a) {
        // For N, E and X the passed column is forced to 'y', so that column only judges the mouse
        // and timer actions.
        case 'N': step = machine.SetNormalImage(FakeImage{kNormal}); step.passOn = true; break;
        case 'D': step = machine.LeftDown(); break;
        case 'U': step = machine.LeftUp(); break;
        case 'M': step = machine.Motion(); break;
        case 'I': step = machine.Tick(true); break;
        case 'O': step = machine.Tick(false); break;
        case 'E': step = machine.Enable(true); step.passOn = true; break;
        case 'X': step = machine.Enable(false); step.passOn = true; break;
      }
      drawn += Letter(step.show);
      timer += step.startTimer ? 's' : step.stopTimer ? 'x' : '-';
      passed += step.passOn ? 'y' : 'n';
    }
    EXPECT_EQ(drawn, c.drawn) << c.what;
    EXPECT_EQ(timer, c.timer) << c.what;
    EXPECT_EQ(passed, c.passed) << c.what;
  }
}

// The pressed flag and the release filter are read directly rather than through drawn images.
TEST(ModernButtonMachine, PressedFlagAndReleaseFilter) {
  krtButtonStateMachine<FakeImage> machine(FakeImage{kNormal});
  EXPECT_FALSE(machine.Current().IsOk());  // nothing shown before the first image
  machine.LeftDown();
  EXPECT_TRUE(machine.IsPressed());
  // A tick with the cursor outside clears the pressed state.
  machine.Tick(false);
  EXPECT_FALSE(machine.IsPressed());
  EXPECT_FALSE(machine.DropsRelease());
  machine.Enable(false);
  // Releases are dropped only while the machine is disabled.
  EXPECT_TRUE(machine.DropsRelease());
  machine.SetNormalImage(FakeImage{kNormal});  // a new normal image enables
  EXPECT_FALSE(machine.DropsRelease());
}

class ModernButtonWindow : public GuiTest {
 protected:
  void SetUp() override {
    wxFrame* frame = NewFrame();
    auto* panel = new wxPanel(frame);
    const wxString name = "krtlib/graphics/buttons/button_plus.xpm";
    images = KRTGetButtonImages(name);
    // wxID_STATIC gives the button no id of its own.
    button = new krtModernButton(panel, wxID_STATIC, images.normal, wxPoint(10, 10), wxSize(32, 32));
    // Shared bitmaps, so that the test can tell which one is on screen.
    button->SetPressedBitmap(images.pressed);
    button->SetBitmap(images.normal);
    button->SetDisabledBitmap(images.disabled);
    button->SetHoverBitmap(images.hover);
    // Each left-up that reaches the button's handlers is counted as a click; Skip lets the event
    // go on to other handlers.
    button->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
      ++clicks;
      event.Skip();
    });
    // Pumping lets the new window settle before any test sends it events.
    PumpEvents(50);
  }

  // The default point (5, 5) lies inside the 32x32 button.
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
  // The release is not handled when sent directly, and the pending and queued copies below must
  // not be counted either.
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
    // The owner's handler must still see the image from before the release.
    imageWasUpdatedBeforeOwner = button->GetCurrentBitmap().IsSameAs(images.hover);
    event.Skip();
  });
  wxMouseEvent release = Release();
  button->GetEventHandler()->ProcessEvent(release);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(imageWasUpdatedBeforeOwner);
  EXPECT_TRUE(button->GetCurrentBitmap().IsSameAs(images.hover));
  // After the release the hover image shows and the hover timer runs.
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
  // x = 100 lies outside the 32-pixel width, so the release gives no click, but it still takes the
  // pressed image away.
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
  // Setting the normal image enables the button again, as SetNormalImage does in the machine.
  button->SetBitmap(images.normal);
  EXPECT_TRUE(button->IsButtonEnabled());
}

// Only the RGB bytes, three per pixel, are compared, not alpha or mask; sizes are checked first so
// std::equal stays inside y.
bool SamePixels(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  return x.GetSize() == y.GetSize() &&
         std::equal(x.GetData(), x.GetData() + 3 * x.GetWidth() * x.GetHeight(), y.GetData());
}

// The set of images is looked up again by name, so pixels are compared instead of shared bitmap
// data.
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
