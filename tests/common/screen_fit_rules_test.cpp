/*
 * Checks two layout rules for windows. FitToWorkArea takes the natural client size, the size the
 * frame adds and the work area, and shrinks the client to fit, adding the scroll bar's width, 15
 * here, once the height must shrink. PlaceInWorkArea centres an outer size over a rectangle and
 * moves it into the work area.
 */
#include <gtest/gtest.h>

#include "common/ScreenFitRules.h"

namespace {

TEST(ScreenFitRules, TheWorkAreaDecidesTheClientSize) {
  const FitSize natural{573, 924};
  const struct {
    const char* name;
    FitSize frame, workArea;
    int width, height;
  } cases[] = {
      {"a large screen: as the contents need", {0, 25}, {1920, 1050}, 573, 924},
      {"just enough room", {0, 25}, {1280, 949}, 573, 924},
      {"one pixel short: scrolls", {0, 25}, {1280, 948}, 573 + 15, 923},
      {"a laptop: the work area's height, a scroll bar wider", {2, 27}, {1366, 736}, 573 + 15, 709},
      {"narrower than the window: the work area's width", {0, 0}, {500, 600}, 500, 600},
      {"narrow but high enough: no scroll bar, cut to the width", {0, 0}, {560, 1000}, 560, 924},
      {"no room at all", {10, 40}, {0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One pixel short: 948 - 25 leaves 923 of the 924 rows needed, so the height drops to 923 and
    // the width grows by the scroll bar to 588. Just enough is 924 + 25 = 949.
    const FitSize fitted = FitToWorkArea(natural, c.frame, c.workArea, 15);
    EXPECT_EQ(fitted.width, c.width);
    EXPECT_EQ(fitted.height, c.height);
  }
}

TEST(ScreenFitRules, TheFrameIsPlacedInsideTheWorkArea) {
  const FitRect work{0, 0, 1366, 736};
  const struct {
    const char* name;
    FitSize outer;
    FitRect over;
    int x, y;
  } cases[] = {
      {"centred on the work area", {600, 400}, work, 383, 168},
      {"centred on its parent", {200, 100}, {100, 100, 400, 300}, 200, 200},
      {"a parent near the bottom: moved up", {400, 500}, {0, 600, 400, 300}, 0, 236},
      {"a parent off the right edge: moved left", {400, 300}, {1200, 0, 400, 300}, 966, 0},
      {"a parent off the top left: moved in", {400, 300}, {-500, -400, 200, 200}, 0, 0},
      {"exactly the work area", {1366, 736}, {100, 100, 10, 10}, 0, 0},
      {"larger than the work area: its title bar stays in", {1500, 900}, work, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Centred on the work area gives (1366 - 600) / 2 = 383 and (736 - 400) / 2 = 168. A parent at
    // y 600 centres a 500-high frame at y 500; its bottom at 1000 is pulled up to 736 - 500 = 236.
    const FitRect placed = PlaceInWorkArea(c.outer, c.over, work);
    EXPECT_EQ(placed.x, c.x);
    EXPECT_EQ(placed.y, c.y);
    EXPECT_EQ(placed.width, c.outer.width);
    EXPECT_EQ(placed.height, c.outer.height);
  }
  // Centring over the 100-square at the origin gives -100 and -50, which are raised to the work
  // area's corner.
  const FitRect offset = PlaceInWorkArea({300, 200}, {0, 0, 100, 100}, {50, 30, 1000, 700});
  EXPECT_EQ(offset.x, 50) << "a work area that does not start at the screen's corner";
  EXPECT_EQ(offset.y, 30);
}

}  // namespace
