// The states of krtModernButton as a table, driven with stand-in images:
// no window and no display needed.
#include <gtest/gtest.h>

#include <string>

#include "support/KitTestAccess.h"
#include "wx/krtButtonStateMachine.h"

namespace {

// Stand-in image: id 0 holds no pixels; equal ids share their data.
struct FakeImage {
  int id = 0;
  bool IsOk() const { return id != 0; }
  bool IsSameAs(const FakeImage& other) const { return id == other.id; }
};

enum { kNormal = 1, kHover = 2, kPressed = 3, kDisabled = 4 };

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

char Letter(const FakeImage* image) {
  if (image == nullptr) return '-';
  return "0nhpd"[image->id];
}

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
    krtButtonStateMachine<FakeImage> machine(FakeImage{kNormal});
    if (c.hasHover) machine.SetHoverImage(FakeImage{kHover});
    if (c.hasPressed) machine.SetPressedImage(FakeImage{kPressed});
    machine.SetDisabledImage(FakeImage{kDisabled});
    std::string drawn, timer, passed;
    for (const char* a = c.actions; *a; ++a) {
      krtButtonStateMachine<FakeImage>::Step step;
      switch (*a) {
        case 'N':
          step = machine.SetNormalImage(FakeImage{kNormal});
          step.passOn = true;
          break;
        case 'D': step = machine.LeftDown(); break;
        case 'U': step = machine.LeftUp(); break;
        case 'M': step = machine.Motion(); break;
        case 'I': step = machine.Tick(true); break;
        case 'O': step = machine.Tick(false); break;
        case 'E':
          step = machine.Enable(true);
          step.passOn = true;
          break;
        case 'X':
          step = machine.Enable(false);
          step.passOn = true;
          break;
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

TEST(ModernButtonMachine, PressedFlagAndReleaseFilter) {
  krtButtonStateMachine<FakeImage> machine(FakeImage{kNormal});
  EXPECT_FALSE(machine.Current().IsOk());  // nothing shown before the first image
  machine.LeftDown();
  EXPECT_TRUE(KitTestAccess::IsPressed(machine));
  machine.Tick(false);
  EXPECT_FALSE(KitTestAccess::IsPressed(machine));
  EXPECT_FALSE(machine.DropsRelease());
  machine.Enable(false);
  EXPECT_TRUE(machine.DropsRelease());
  machine.SetNormalImage(FakeImage{kNormal});  // a new normal image enables
  EXPECT_FALSE(machine.DropsRelease());
}

}  // namespace
