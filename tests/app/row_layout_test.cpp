// Where an overview row puts what the keyboard and the pointer reach: the
// text under the pointer (whose tooltip shows it whole when it is cut), the
// menu opened from the keyboard, and the focus mark, which covers nothing
// the row shows.
#include <gtest/gtest.h>

#include <vector>

#include "app/RowLayout.h"

namespace row_layout_test {
namespace {

// Lays out one 275-wide row from fixed metrics, so every test checks the same rectangles.
RowLayout Layout() {
  RowMetrics metrics;
  metrics.title = wxSize(120, 18);
  metrics.lineHeight = 15;
  metrics.menuImage = wxSize(16, 16);
  metrics.stateIcon = wxSize(64, 64);
  return LayOutRow(275, metrics);
}

// A part's room can be wider than what it draws: the bottom-right corner of a short title still
// hits the title. Labels, the menu image, the state icon and the frame hit no part.
TEST(RowLayout, ThePartUnderThePointerIsTheOneWhoseRoomHoldsIt) {
  const RowLayout layout = Layout();
  // values follow the order state, version, CPU, units, runtime, as the cases below use them.
  const wxRect& version = layout.values[1];
  struct Case {
    const char* where;
    wxPoint at;
    RowPart part;
  };
  const std::vector<Case> cases = {
      {"the title's first pixel", layout.title.GetTopLeft(), RowPart::kTitle},
      {"the title's room right of a short title", layout.title.GetBottomRight(), RowPart::kTitle},
      {"the state value", layout.values[0].GetTopLeft(), RowPart::kState},
      {"the version's last pixel", version.GetBottomRight(), RowPart::kVersion},
      {"the CPU value", layout.values[2].GetBottomRight(), RowPart::kCpu},
      {"the units value", layout.values[3].GetTopLeft(), RowPart::kUnits},
      {"the runtime value", layout.values[4].GetTopLeft(), RowPart::kRuntime},
      {"just right of the version", version.GetTopRight() + wxPoint(1, 0), RowPart::kNone},
      {"just below the runtime", layout.values[4].GetBottomLeft() + wxPoint(0, 1), RowPart::kNone},
      {"a label", layout.labels[1], RowPart::kNone},
      {"the menu image", layout.menu.GetTopLeft(), RowPart::kNone},
      {"the state icon", layout.stateIcon.GetTopLeft(), RowPart::kNone},
      {"the frame", wxPoint(0, 0), RowPart::kNone},
  };
  // GetBottomRight is the last pixel inside a room, so one pixel right of or below a room must
  // already give kNone.
  for (const Case& c : cases) {
    // Names the case in any failure, since one loop runs every check.
    SCOPED_TRACE(c.where);
    EXPECT_EQ(RowPartAt(layout, c.at), c.part);
  }
  // kNone has no room, so it yields a default, empty wxRect.
  EXPECT_EQ(RoomOf(layout, RowPart::kNone), wxRect());
}

TEST(RowLayout, TheKeyboardsMenuOpensUnderTheMenuImageInsideTheRow) {
  const RowLayout layout = Layout();
  // The keyboard's menu point must lie 1 to 8 pixels below the menu image, 0 to 8 pixels left of
  // its left edge, and still inside the row's inner rectangle.
  EXPECT_GT(layout.keyMenu.y, layout.menu.GetBottom());
  EXPECT_LE(layout.keyMenu.y, layout.menu.GetBottom() + 8);
  EXPECT_LE(layout.keyMenu.x, layout.menu.x);
  EXPECT_GE(layout.keyMenu.x, layout.menu.x - 8);
  EXPECT_TRUE(layout.inner.Contains(layout.keyMenu));
}

TEST(RowLayout, TheFocusMarkCoversNothingTheRowShows) {
  const RowLayout layout = Layout();
  // Deflate takes kFocusMarkWidth off every side; copying inner first leaves the layout unchanged.
  const wxRect unmarked = wxRect(layout.inner).Deflate(RowLayout::kFocusMarkWidth);
  std::vector<wxRect> parts = {layout.title, layout.menu, layout.stateIcon};
  for (size_t line = 0; line < RowLayout::kLines; ++line) {
    parts.push_back(layout.values[line]);
    // A label is only a point, so it becomes a rectangle one pixel wide and as tall as its value
    // line, which Contains can test.
    parts.push_back(wxRect(layout.labels[line], wxSize(1, layout.values[line].height)));
  }
  // Prints the top-left corner of the failing part.
  for (const wxRect& part : parts) EXPECT_TRUE(unmarked.Contains(part)) << part.x << "," << part.y;
}

}  // namespace
}  // namespace row_layout_test
