#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "panel/GroupGridColumns.h"
#include "panel/GroupRowView.h"

namespace {

TEST(GroupColumns, Labels) {
  const char* labels[] = {"Daemon",  "Status",        "ID",          "Name",    "Owner",        "Mode",
                          "Units",   "Interface",     "MAC Cache",   "Netw. Protocol",           "First Address",
                          "Gateway", "DSCP",          "Timeout (ms)", "Protocol Parameters",     "VLAN",
                          "Failure", "Date",          "Runtime"};
  for (unsigned i = 0; i < kGroupColumnCount; ++i) EXPECT_STREQ(GetGroupColumnLabel(i), labels[i]);
  EXPECT_STREQ(GetGroupColumnLabel(19), "Unknown");
  EXPECT_STREQ(GetGroupColumnLabel(~0u), "Unknown");
}

TEST(GroupColumns, DefaultVisibility) {
  const GroupColumnFlags service = DefaultColumnVisibility(false);
  const GroupColumnFlags overview = DefaultColumnVisibility(true);
  const std::vector<int> shown = {kColStatus,    kColId,         kColOwner,        kColMode,
                                  kColUnits,     kColInterface,  kColNetworkProtocol,
                                  kColFirstAddress, kColProtocolParameters, kColRuntime};
  for (int i = 0; i < kGroupColumnCount; ++i) {
    const bool expected = std::find(shown.begin(), shown.end(), i) != shown.end();
    EXPECT_EQ(service[i], expected) << GetGroupColumnLabel(i);
    EXPECT_EQ(overview[i], expected || i == kColDaemon) << GetGroupColumnLabel(i);
  }
}

GroupColumnFlags Only(std::vector<int> columns) {
  GroupColumnFlags flags{};
  for (int c : columns) flags[c] = true;
  return flags;
}

TEST(GroupColumns, WidthRule) {
  struct Case {
    const char* what;
    std::vector<int> autoWidths;
    GroupColumnFlags visible;
    int clientWidth;
    std::vector<int> widths;
  } cases[] = {
      // free 100 over three: 33, 33, 33 and one pixel left free.
      {"rounding down", {10, 20, 30}, Only({0, 1, 2}), 165, {43, 53, 63}},
      // free 101: 34, 34 and the rest 33.
      {"rounding up", {10, 20, 30}, Only({0, 1, 2}), 166, {44, 54, 63}},
      {"hidden columns get 0 and no share", {10, 20, 30, 40}, Only({1, 3}), 85, {0, 30, 0, 50}},
      {"nothing free keeps the auto widths", {50, 60}, Only({0, 1}), 115, {50, 60}},
      {"too narrow keeps the auto widths", {50, 60}, Only({0, 1}), 40, {50, 60}},
      {"every column hidden", {10, 20}, Only({}), 500, {0, 0}},
      // free 10 over 4: shares of 3 (2.5 rounds up), the last gets the rest 1.
      {"a half rounds up", {0, 0, 0, 0}, Only({0, 1, 2, 3}), 15, {3, 3, 3, 1}},
      // free 2 over 4: shares of 1 (0.5 rounds up), the last two get nothing.
      {"the rest runs out", {5, 5, 5, 5}, Only({0, 1, 2, 3}), 27, {6, 6, 5, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeGroupColumnWidths(c.autoWidths, c.visible, c.clientWidth), c.widths)
      << c.what;
}

TEST(GroupColumns, FillsTheClientWidthLessFive) {
  std::vector<int> autoWidths(kGroupColumnCount, 37);
  const GroupColumnFlags visible = DefaultColumnVisibility(true);
  for (int width : {500, 777, 1024, 1279}) {
    const std::vector<int> widths = ComputeGroupColumnWidths(autoWidths, visible, width);
    int sum = 0;
    for (int w : widths) sum += w;
    EXPECT_LE(sum, width - 5);
    EXPECT_GE(sum, width - 5 - 11 / 2) << width;  // at most half a pixel per visible column left
  }
}

// Ctrl+C's text: the visible columns but the ball, tab-separated, a line a
// row.
TEST(GroupColumns, CopiedRows) {
  GroupRowView first;
  GroupRowView second;
  first.texts[kColId] = "#1";
  first.texts[kColName] = "alpha";
  first.texts[kColStatus] = "never shown";
  second.texts[kColId] = "#2";
  EXPECT_EQ(CopiedRowsText({first, second}, Only({kColStatus, kColId, kColName})), "#1\talpha\n#2\t\n");
  EXPECT_EQ(CopiedRowsText({first}, Only({kColName})), "alpha\n");
  EXPECT_EQ(CopiedRowsText({}, Only({kColName})), "");
}

}  // namespace

namespace group_columns_tooltip {
namespace {

TEST(GroupColumns, ACutCellShowsItsWholeTextAsTooltip) {
  struct Case {
    int textWidth;
    int columnWidth;
    bool cut;
  } cases[] = {
      {48, 50, false},  // a pixel on either side: just fits
      {49, 50, true},   // a pixel too wide
      {0, 0, false},    // nothing drawn: nothing cut
      {10, 0, true},    // a hidden column
      {200, 80, true},  // far too wide
  };
  for (const Case& c : cases)
    EXPECT_EQ(CutCellTooltip("whole text", c.textWidth, c.columnWidth), c.cut ? "whole text" : "")
        << c.textWidth << " in " << c.columnWidth;
}

}  // namespace
}  // namespace group_columns_tooltip
