/*
 * Checks the image lookups by name. Named resources must come back at fixed sizes, and any other
 * spelling must give a null image. Every button path must yield four opaque variants of one size.
 * The grid status balls and the service icons also have fixed sizes. The button stems in kButtons
 * feed both the size test and the variant test through ButtonName, so a stem added there is
 * checked by both.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include "graphics/KRTImages.h"
#include "support/GuiTest.h"
#include "wx/krtWx.h"

namespace images_gui_test {
namespace {

// Button stems, each expected at 32x32 pixels; the 24-pixel left and right buttons are not stems
// here and are listed by full path instead.
const char* const kButtons[] = {"plus",     "edit",      "delete",  "delete_all", "load",       "save",
                                "play_all", "stop_all",  "media_play", "media_stop", "status",   "summary",
                                "clear_all", "clear",    "gears",   "close",      "server_client", "reset",
                                "refresh",  "copy",      "up",      "down"};

// For example "plus" becomes "krtlib/graphics/buttons/button_plus.xpm".
wxString ButtonName(const char* stem) { return wxString::Format("krtlib/graphics/buttons/button_%s.xpm", stem); }

// Opaque: no mask and no transparent pixel (the button draws without a mask).
void ExpectOpaque(const wxBitmap& bitmap, const wxString& what) {
  // A failed ASSERT returns only from this helper, so the calling test goes on with its other
  // names and variants.
  ASSERT_TRUE(bitmap.IsOk()) << what;
  EXPECT_EQ(bitmap.GetMask(), nullptr) << what;
  // The mask is checked on the bitmap and again on the converted image, where alpha would also
  // show any transparency.
  const wxImage image = bitmap.ConvertToImage();
  EXPECT_FALSE(image.HasMask()) << what;
  EXPECT_FALSE(image.HasAlpha()) << what;
}

TEST(Images, NamedImagesHaveTheirSizes) {
  const struct {
    const char* name;
    wxSize size;
  } named[] = {
      {"krtlib/graphics/krt.xpm", wxSize(550, 50)},
      {"krtlib/graphics/64/tallwick.xpm", wxSize(64, 64)},
      {"krtlib/graphics/64/tallwick_star_yellow.xpm", wxSize(64, 64)},
      {"krtlib/graphics/64/stop.xpm", wxSize(64, 64)},
      {"krtlib/graphics/24/bg_white/bullet_ball_red_bg_white_24.xpm", wxSize(24, 24)},
      {"krtlib/graphics/16/bg_grey/navigate_open_bg_grey_16.xpm", wxSize(16, 16)},
      {"krtlib/graphics/buttons/24/button_left.xpm", wxSize(24, 24)},
      {"krtlib/graphics/buttons/24/button_right.xpm", wxSize(24, 24)},
  };
  for (const auto& image : named) EXPECT_EQ(KRTGetBitmapResource(image.name).GetSize(), image.size) << image.name;
  for (const char* stem : kButtons) EXPECT_EQ(KRTGetBitmapResource(ButtonName(stem)).GetSize(), wxSize(32, 32)) << stem;
  // The tallwick image is accepted as an icon, while stop.xpm further down is refused, so icon
  // lookup takes fewer names than bitmap lookup.
  EXPECT_TRUE(KRTGetIconResource("krtlib/graphics/64/tallwick.xpm").IsOk());
}

TEST(Images, UnknownNamesGiveTheNullImage) {
  // Each name is a valid path with one change: upper case, no extension, no prefix, a trailing
  // space, or a suffix; all must miss, so the match is on the exact string.
  for (const char* name : {"", "krtlib/graphics/buttons/button_PLUS.xpm", "krtlib/graphics/buttons/button_plus",
                           "graphics/buttons/button_plus.xpm", "krtlib/graphics/buttons/button_plus.xpm ",
                           "krtlib/graphics/buttons/button_plus_hover.xpm"}) {
    EXPECT_FALSE(KRTGetBitmapResource(name).IsOk()) << name;
    EXPECT_FALSE(KRTGetButtonImages(name).normal.IsOk()) << name;
  }
  EXPECT_FALSE(KRTGetIconResource("krtlib/graphics/64/stop.xpm").IsOk());
  // A known image that is not a button gives no button set.
  EXPECT_FALSE(KRTGetButtonImages("krtlib/graphics/krt.xpm").pressed.IsOk()) << "the banner is no button";
}

TEST(Images, EveryButtonHasFourOpaqueVariantsOfOneSize) {
  std::vector<wxString> names;
  for (const char* stem : kButtons) names.push_back(ButtonName(stem));
  names.push_back("krtlib/graphics/buttons/24/button_left.xpm");
  names.push_back("krtlib/graphics/buttons/24/button_right.xpm");
  for (const wxString& name : names) {
    const KRTButtonImages set = KRTGetButtonImages(name);
    const wxSize size = set.normal.GetSize();
    // Pointers walk the four members in place instead of copying each bitmap.
    for (const wxBitmap* variant : {&set.normal, &set.pressed, &set.disabled, &set.hover}) {
      ExpectOpaque(*variant, name);
      EXPECT_EQ(variant->GetSize(), size) << name;
    }
    // The first byte of the RGB data is the red channel of the top-left pixel, so any nonzero
    // value rules out a black corner.
    EXPECT_NE(set.normal.ConvertToImage().GetData()[0], 0) << name;  // white corner, not black
  }
}

TEST(Images, GridBallsAreOpaqueOnTheCellColour) {
  for (bool running : {true, false}) {
    const wxBitmap ball = KRTGetGridBall(running);
    ExpectOpaque(ball, running ? "green" : "red");
    EXPECT_EQ(ball.GetSize(), wxSize(16, 16));
    const wxImage image = ball.ConvertToImage();
    // The corner pixel must equal the cell colour exactly, since the ball is drawn without a mask.
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour(0x70, 0xB2, 0xE3));
    // Pixel (8, 9) lies near the middle of the 16x16 ball: for the running ball green must exceed
    // red, and for the stopped ball it must not.
    const int r = image.GetRed(8, 9), g = image.GetGreen(8, 9);
    EXPECT_EQ(running, g > r) << "centre colour " << r << "," << g;
  }
}

TEST(Images, StateIconsAre64Pixels) {
  for (KRTServiceIcon icon : {KRTServiceIcon::StarYellow, KRTServiceIcon::StarRed, KRTServiceIcon::StarGreen,
                              KRTServiceIcon::StarGrey, KRTServiceIcon::Outdated})
    EXPECT_EQ(KRTGetServiceIcon(icon).GetSize(), wxSize(64, 64));
}

}  // namespace
}  // namespace images_gui_test
