// How many windows one click opens, and what it asks first.
#include <gtest/gtest.h>

#include "panel/WindowCountRule.h"

namespace {

TEST(WindowCountRule, FewOpenAtOnceMoreAfterAQuestionNeverPastTheCeiling) {
  const struct {
    size_t wanted;
    WindowKind kind;
    size_t open;
    bool ask;
    const char* question;
  } cases[] = {
      {0, WindowKind::kStatusDetails, 0, false, ""},
      {1, WindowKind::kStatisticsSummary, 1, false, ""},
      {10, WindowKind::kStatusDetails, 10, false, ""},
      {11, WindowKind::kStatusDetails, 11, true, "11 groups are selected.\n\nOpen 11 status details windows?"},
      {50, WindowKind::kStatisticsSummary, 50, true, "50 groups are selected.\n\nOpen 50 statistics summary windows?"},
      {51, WindowKind::kStatusDetails, 50, true,
       "51 groups are selected.\n\nOne click opens at most 50 windows: every open window is\nrefreshed on every "
       "tick, and more of them would\nkeep the program from answering.\n\nOpen status details windows for the "
       "first 50 groups?"},
      {5000, WindowKind::kStatisticsSummary, 50, true,
       "5000 groups are selected.\n\nOne click opens at most 50 windows: every open window is\nrefreshed on every "
       "tick, and more of them would\nkeep the program from answering.\n\nOpen statistics summary windows for the "
       "first 50 groups?"},
  };
  for (const auto& c : cases) {
    const WindowCountVerdict verdict = DecideWindowCount(c.wanted, c.kind);
    EXPECT_EQ(verdict.open, c.open) << c.wanted;
    EXPECT_EQ(verdict.ask, c.ask) << c.wanted;
    EXPECT_EQ(verdict.question, c.question) << c.wanted;
    EXPECT_EQ(verdict.title, c.kind == WindowKind::kStatusDetails ? "Status Details" : "Statistics Summary");
  }
  static_assert(kWindowsOpenedUnasked == 10 && kWindowsOpenedAtMost == 50, "the table's bounds");
}

}  // namespace
