// When a service's page says that its logout is under way.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/LogoutNotice.h"

namespace logout_notice_test {
namespace {

// The ticks' looks, in order: whether the connection was disconnecting, when,
// and whether the page says so then.
TEST(LogoutNotice, ShownOnceTheLogoutHasWaitedLongerThanAMoment) {
  const struct {
    bool disconnecting;
    int64_t nowMicros;
    bool shown;
  } looks[] = {
      {false, 0, false},          // none under way
      {true, 1'000'000, false},   // the goodbye is queued
      {true, 1'250'000, false},   // the next tick
      {true, 1'500'000, false},   // half a second: not yet
      {true, 1'500'001, true},    // longer
      {true, 9'000'000, true},    // still waiting
      {false, 9'250'000, false},  // the connection ended
      {true, 20'000'000, false},  // a new logout starts afresh
      {true, 20'400'000, false},  // within its half second
      {true, 20'750'000, true},   // past it
  };
  LogoutWatch watch;
  for (const auto& look : looks)
    EXPECT_EQ(watch.Note(look.disconnecting, look.nowMicros), look.shown) << look.nowMicros;
}

TEST(LogoutNotice, TheTextNamesTheService) {
  EXPECT_EQ(LogoutStatusText("lab7"), "Disconnecting from 'lab7'\xE2\x80\xA6");
}

}  // namespace
}  // namespace logout_notice_test
