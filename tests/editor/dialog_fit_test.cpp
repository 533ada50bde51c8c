/*
 * Checks FitToWorkArea against a table of screens, given a natural client size of 573 x 924, a
 * frame, a work area and a 15-pixel scroll bar.
 */
#include <gtest/gtest.h>

#include "editor/DialogFit.h"

namespace {

TEST(DialogFit, TheWorkAreaDecides) {
  const FitSize natural{573, 924};
  const struct {
    const char* name;
    FitSize frame, workArea;
    int width, height;
  } cases[] = {
      {"a large screen: as the pages need", {0, 25}, {1920, 1050}, 573, 924},
      {"just enough room", {0, 25}, {1280, 949}, 573, 924},
      {"one pixel short: scrolls", {0, 25}, {1280, 948}, 573 + 15, 923},
      {"a laptop: the work area's height, a scroll bar wider", {2, 27}, {1366, 740}, 573 + 15, 713},
      {"narrower than the dialog: the work area's width", {0, 0}, {500, 600}, 500, 600},
      {"narrow but high enough: no scroll bar, cut to the width", {0, 0}, {560, 1000}, 560, 924},
      {"no room at all", {10, 40}, {0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For a 948-pixel work area and a 25-pixel frame, 923 pixels are left, one short of 924, so
    // the height is 923 and the width grows by 15. At 949 the height fits exactly.
    const FitSize fitted = FitToWorkArea(natural, c.frame, c.workArea, 15);
    EXPECT_EQ(fitted.width, c.width);
    EXPECT_EQ(fitted.height, c.height);
  }
}

}  // namespace
