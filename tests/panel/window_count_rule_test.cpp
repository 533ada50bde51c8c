// How many windows one click opens, and what it asks or says first.
#include <gtest/gtest.h>

#include "panel/WindowCountRule.h"

namespace {

// The shared explanation that appears whenever the ceiling of 50 limits the count; it ends with a
// space because the count of open windows follows it.
const std::string kWhy =
    "A page keeps at most 50 windows open: every open window\nis refreshed on every tick, and more of them would\n"
    "keep the program from answering. ";

TEST(WindowCountRule, FewOpenAtOnceMoreAfterAQuestionNeverPastTheCeiling) {
  // Each case gives the windows wanted, the windows the page keeps open, and the expected open
  // count, question flag and text. Up to 10 open without a question and up to 50 open after one.
  // Past that, the count is what is left under 50: 3 wanted with 48 kept opens 2. With 50 or more
  // kept, nothing opens and no question is asked.
  const struct {
    size_t wanted, kept;
    WindowKind kind;
    size_t open;
    bool ask;
    std::string text;
  } cases[] = {
      {0, 0, WindowKind::kStatusDetails, 0, false, ""},
      {1, 0, WindowKind::kStatisticsSummary, 1, false, ""},
      {10, 0, WindowKind::kStatusDetails, 10, false, ""},
      {10, 40, WindowKind::kStatusDetails, 10, false, ""},
      {11, 0, WindowKind::kStatusDetails, 11, true, "11 groups are selected.\n\nOpen 11 status details windows?"},
      {50, 0, WindowKind::kStatisticsSummary, 50, true,
       "50 groups are selected.\n\nOpen 50 statistics summary windows?"},
      {51, 0, WindowKind::kStatusDetails, 50, true,
       "51 groups are selected.\n\n" + kWhy + "0 are open.\n\nOpen status details windows for the first 50 groups?"},
      {5000, 0, WindowKind::kStatisticsSummary, 50, true,
       "5000 groups are selected.\n\n" + kWhy +
           "0 are open.\n\nOpen statistics summary windows for the first 50 groups?"},
      // What the page keeps open already counts.
      {3, 48, WindowKind::kStatusDetails, 2, true,
       "3 groups are selected.\n\n" + kWhy + "48 are open.\n\nOpen status details windows for the first 2 groups?"},
      {2, 49, WindowKind::kStatusDetails, 1, true,
       "2 groups are selected.\n\n" + kWhy + "49 are open.\n\nOpen a status details window for the first group?"},
      {1, 50, WindowKind::kStatusDetails, 0, false, kWhy + "50 are open.\n\nClose some of them first."},
      {200, 70, WindowKind::kStatisticsSummary, 0, false, kWhy + "70 are open.\n\nClose some of them first."},
  };
  for (const auto& c : cases) {
    // The trace names wanted and kept, since several cases share a kind and an expected text.
    SCOPED_TRACE(std::to_string(c.wanted) + " with " + std::to_string(c.kept));
    const WindowCountVerdict verdict = DecideWindowCount(c.wanted, c.kept, c.kind);
    EXPECT_EQ(verdict.open, c.open);
    EXPECT_EQ(verdict.ask, c.ask);
    EXPECT_EQ(verdict.text, c.text);
    // The title depends on the kind alone, whatever the counts are.
    EXPECT_EQ(verdict.title, c.kind == WindowKind::kStatusDetails ? "Status Details" : "Statistics Summary");
  }
  // Ties the table to the constants, so changing either bound stops the build rather than failing
  // the cases one by one.
  static_assert(kWindowsOpenedUnasked == 10 && kWindowsOpenedAtMost == 50, "the table's bounds");
}

}  // namespace
