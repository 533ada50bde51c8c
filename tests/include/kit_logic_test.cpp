// The widget kit's decisions, checked without drawing anything.
#include <gtest/gtest.h>

#include "wx/krtKitLogic.h"

namespace {

// One table row: window and scroll-bar widths, each column's base width and weight, and the widths
// expected back.
struct ColumnCase {
  const char* what;
  int windowWidth;
  int scrollBar;
  std::vector<int> base;
  std::vector<int> weights;
  std::vector<int> expected;
};

// Each width is base plus a share. In the first case, 60 + 99 = 159 and 80 + 99 = 179, while the
// weight-0 column stays at 40. With all weights 0 the share is even. In the 1:2 case a free 180
// gives 50 + 60 and 50 + 120.
TEST(KitLogic, ColumnWidthsShareTheFreeWidthByWeight) {
  const ColumnCase cases[] = {
      {"weights 0,1,1: free 198, share 99", 400, 17, {40, 60, 80}, {0, 1, 1}, {40, 159, 179}},
      {"all weights 0: even share 66", 400, 17, {40, 60, 80}, {0, 0, 0}, {106, 126, 146}},
      {"shares truncated toward zero", 400, 17, {40, 60, 80}, {1, 1, 1}, {106, 126, 146}},
      {"uneven weights, fractional share", 301, 15, {50, 50}, {1, 2}, {110, 170}},
      {"narrow window: widths shrink", 150, 17, {40, 60, 80}, {0, 1, 1}, {40, 34, 54}},
      {"negative width clamped to 0", 50, 17, {40, 60, 80}, {0, 1, 1}, {40, 0, 4}},
      {"negative even share clamped to 0", 20, 17, {10, 100}, {0, 0}, {0, 44}},
      {"no columns", 400, 17, {}, {}, {}},
  };
  // The streamed text names the failing case.
  for (const ColumnCase& c : cases)
    EXPECT_EQ(krtComputeColumnWidths(c.windowWidth, c.scrollBar, c.base, c.weights), c.expected) << c.what;
}

// With only two weights, only two widths come back, and the weight-1 column takes the whole share.
TEST(KitLogic, ColumnWidthsUseOnlyColumnsWithBothEntries) {
  EXPECT_EQ(krtComputeColumnWidths(400, 17, {40, 60, 80}, {0, 1}), (std::vector<int>{40, 338}));
}

struct PointCase {
  int x;
  int y;
  bool inButton;  // edges right and below included
  bool inPage;    // edges right and below excluded
};

// The two rules differ only on the far edges. x 132 = 100 + 32 and y 70 = 50 + 20 count for the
// button area but not the page, and x 133 and y 71 are outside both.
TEST(KitLogic, PointInRectangleRules) {
  // Rectangle at (100, 50), 32 x 20.
  const PointCase cases[] = {
      {100, 50, true, true},   {115, 60, true, true},   {131, 69, true, true},  {132, 60, true, false},
      {115, 70, true, false},  {132, 70, true, false},  {133, 60, false, false}, {115, 71, false, false},
      {99, 60, false, false},  {115, 49, false, false}, {-5, -5, false, false},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(krtPointInButtonArea(c.x, c.y, 100, 50, 32, 20), c.inButton) << c.x << "," << c.y;
    EXPECT_EQ(krtPointInPage(c.x, c.y, 100, 50, 32, 20), c.inPage) << c.x << "," << c.y;
  }
}

// The right edge, 2147483600 + 100, lies past the int range. The point at INT_MAX must still count
// as inside the button area, and INT_MIN as outside the page.
TEST(KitLogic, PointInRectangleNearTheIntegerLimits) {
  EXPECT_TRUE(krtPointInButtonArea(2147483647, 0, 2147483600, 0, 100, 10));
  EXPECT_FALSE(krtPointInPage(-2147483647 - 1, 0, 2147483600, 0, 100, 10));
}

// In the first case the rectangle spans from the label's corner (20, 30) to the last bounds' far
// corner (400, 217), giving 380 x 187.
TEST(KitLogic, RowsRectangleRunsFromTopLabelToLastBounds) {
  struct Case {
    krtRect topLabel, lastBounds, expected;
  } cases[] = {
      {{20, 30, 100, 17}, {0, 200, 400, 17}, {20, 30, 380, 187}},  // from the label, not the row start
      {{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}},          // one row
      {{50, 80, 10, 10}, {0, 10, 20, 10}, {19, 19, 32, 62}},     // backwards: smaller corner first
  };
  for (const Case& c : cases) {
    const krtRect r = krtRowsRectangle(c.topLabel, c.lastBounds);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

// The result is the first row plus the visible count, capped at the last item. 95 + 10 is capped
// to 99, 0 + 10 stays 10 with 100 items, and with 3 items it becomes 2.
TEST(KitLogic, LastVisibleRowStopsAtTheLastItem) {
  EXPECT_EQ(krtLastVisibleRow(0, 10, 100), 10);
  EXPECT_EQ(krtLastVisibleRow(95, 10, 100), 99);
  EXPECT_EQ(krtLastVisibleRow(0, 10, 3), 2);
}

// Both sorts return sorted vectors that keep duplicates, and return empty or single-element input
// unchanged.
TEST(KitLogic, SortIndices) {
  const struct {
    std::vector<int> in, ascending, descending;
  } cases[] = {
      {{2, 7, 4}, {2, 4, 7}, {7, 4, 2}},
      {{}, {}, {}},
      {{5}, {5}, {5}},
      {{3, 1, 3, 0}, {0, 1, 3, 3}, {3, 3, 1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortIndicesAscending(c.in), c.ascending);
    EXPECT_EQ(SortIndicesDescending(c.in), c.descending);
  }
}

}  // namespace
