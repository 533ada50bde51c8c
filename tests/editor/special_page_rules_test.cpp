// The Special page's rules: the priority items and the simulated start in UTC.
#include <gtest/gtest.h>

#include "editor/SpecialPageRules.h"

namespace {

TEST(SpecialPageRules, PriorityCodePointsAndItems) {
  // Code point 1 ranks below 0, so the list shows it first.
  const int items[] = {1, 0, 2, 3, 4, 5, 6, 7};
  for (int32_t pcp = 0; pcp < 8; ++pcp) {
    EXPECT_EQ(PcpItem(pcp), items[pcp]) << pcp;
    EXPECT_EQ(PcpOfItem(PcpItem(pcp)), pcp) << pcp;
  }
  EXPECT_EQ(PcpOfItem(0), 1);
  EXPECT_EQ(PcpOfItem(1), 0);
  for (int32_t outside : {8, 255, -1, INT32_MIN}) EXPECT_EQ(PcpItem(outside), -1) << outside;
}

TEST(SpecialPageRules, SimulatedStartInUtc) {
  const struct {
    int64_t seconds;
    int year, month, day, hour, minute;
  } cases[] = {
      {0, 1970, 1, 1, 0, 0},
      {1735718730, 2025, 1, 1, 8, 5},  // 08:05:30: the seconds are not shown
      {1719791400, 2024, 6, 30, 23, 50},
      {1709210096, 2024, 2, 29, 12, 34},   // a leap day
      {4291747199, 2105, 12, 31, 23, 59},  // the picker's last day
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const UtcStart start = SplitUtcStart(c.seconds);
    EXPECT_TRUE(start.dayInPicker);
    EXPECT_EQ(start.year, c.year);
    EXPECT_EQ(start.month, c.month);
    EXPECT_EQ(start.day, c.day);
    EXPECT_EQ(start.hour, c.hour);
    EXPECT_EQ(start.minute, c.minute);
  }
  // Beyond the picker's range no day is shown (never the nearest one); the
  // time is the start's own.
  const struct {
    int64_t seconds;
    int hour, minute;
  } beyond[] = {{4291747200, 0, 0}, {4294967295, 6, 28}, {-1, 23, 59}, {-86400 + 60, 0, 1}};
  for (const auto& c : beyond) {
    SCOPED_TRACE(c.seconds);
    const UtcStart start = SplitUtcStart(c.seconds);
    EXPECT_FALSE(start.dayInPicker);
    EXPECT_EQ(start.hour, c.hour);
    EXPECT_EQ(start.minute, c.minute);
  }
}

}  // namespace
