// The editor's disabled labels, fields and choices, as the screen shows
// them: a user must tell at a glance which ones take no input.
#include <gtest/gtest.h>

#include <wx/notebook.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "editor/FieldLabels.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "support/EditorFixture.h"
#include "support/OwnDisplay.h"
#include "support/ScreenImage.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace disabled_looks_gui_test {
namespace {

// The luminance (0..255) of the darkest and the brightest pixel the screen
// shows of a window. The darkest is the ink of its text, which is what changes
// between enabled and disabled; the brightest tells a drawn control (a light
// background) from one mapped but not yet drawn, which the server shows black.
struct Luminance {
  int darkest = 255;
  int brightest = 0;
};

Luminance LuminanceOf(wxWindow* window) {
  const wxImage image = ScreenImage(window->GetScreenRect());
  Luminance seen;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int luminance = (299 * image.GetRed(x, y) + 587 * image.GetGreen(x, y) + 114 * image.GetBlue(x, y)) / 1000;
      seen.darkest = std::min(seen.darkest, luminance);
      seen.brightest = std::max(seen.brightest, luminance);
    }
  return seen;
}

// The ink of a control the toolkit has drawn (text on a light background),
// or nothing while it is not drawn.
std::optional<int> DrawnInk(wxWindow& control) {
  if (!control.IsShownOnScreen()) return std::nullopt;
  const Luminance seen = LuminanceOf(&control);
  if (seen.darkest >= 200 || seen.brightest <= 200) return std::nullopt;
  return seen.darkest;
}

// Far enough apart for a user to see: the frame blue text is about 40, the
// toolkit's insensitive grey well above 100.
constexpr int kVisibleDistance = 50;

class DisabledLooksTest : public EditorTest {
 protected:
  void ShowPage(UnitGroupDialogPage page) {
    dialog->Show();
    krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
    notebook->ChangeSelection(size_t(notebook->FindPage(UnitGroupDialogTestAccess::PagePanel(*dialog, page))));
  }

  // The control's ink while disabled, then after `enable` (a user's action)
  // once the toolkit has drawn it again.
  void ExpectInkChanges(const char* name, wxWindow& control, const std::function<void()>& enable) {
    ASSERT_FALSE(control.IsEnabled()) << name;
    // Drawn once its text has reached the screen and stays as it is.
    int disabled = -1;
    ASSERT_TRUE(PumpUntil(
        [&] {
          const std::optional<int> ink = DrawnInk(control);
          if (!ink) return false;
          const int before = std::exchange(disabled, *ink);
          PumpEvents(100);
          return disabled == before;
        },
        20000))
        << name;
    enable();
    ASSERT_TRUE(control.IsEnabled()) << name;
    int enabled = disabled;
    PumpUntil(
        [&] {
          const std::optional<int> ink = DrawnInk(control);
          if (ink) enabled = *ink;
          return ink && std::abs(enabled - disabled) >= kVisibleDistance;
        },
        10000);
    EXPECT_GE(std::abs(enabled - disabled), kVisibleDistance)
        << name << ": darkest ink " << disabled << " disabled, " << enabled << " enabled";
    EXPECT_LT(enabled, disabled) << name << ": the enabled text is the darker";
  }
};

// The Gateway box off: its address label and field take no input.
TEST_F(DisabledLooksTest, GatewayLabelAndField) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  Open(AddGroup(1));
  ShowPage(kPageMain);
  ASSERT_FALSE(Box(kIdGateway).GetValue());
  wxWindow* label = nullptr;
  for (wxWindow* child : UnitGroupDialogTestAccess::PagePanel(*dialog, kPageMain)->GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabelText() == kGatewayLabel) label = text;
  ASSERT_NE(label, nullptr);
  // The field first: its label is enabled with it.
  ExpectInkChanges("Gateway IP Address field", Text(kIdGatewayIPv4), [&] { Click(kIdGateway, true); });
  Click(kIdGateway, false);
  ExpectInkChanges("Gateway IP Address label", *label, [&] { Click(kIdGateway, true); });
}

// PTPv1 has one transmission type: its choice takes no input.
TEST_F(DisabledLooksTest, TransmissionTypeChoiceOfPtpVersionOne) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  KRTUnitGroup* group = AddGroup(1);
  group->SetKind(kKRTKindPTP);
  group->GetPTPParams()->SetVersion(1);
  group->GetPTPParams()->SetTransmissionType(1);
  Open(group);
  ShowPage(kPagePTP);
  ExpectInkChanges("Transmission Type", Choice(kIdPtpTransmissionType), [&] { Pick(kIdPtpVersion, 1); });
}

}  // namespace
}  // namespace disabled_looks_gui_test
