// A pass on a thread of its own: its result comes back to the asker, one
// runs at a time, a second passes between two starts, and a pass that fails
// leaves the last result.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>

#include "common/BackgroundPass.h"
#include "support/WaitUntil.h"

namespace background_pass_test {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundPass, OneAtATimeAndOneASecond) {
  BackgroundPass<int> pass;
  EXPECT_FALSE(pass.Latest());
  std::atomic<bool> release{false};
  std::atomic<int> started{0};
  const auto blocked = [&] {
    ++started;
    while (!release) std::this_thread::yield();
    return started.load();
  };
  pass.Request(blocked);
  pass.Request(blocked);  // one runs
  release = true;
  ASSERT_TRUE(WaitUntil([&] { return pass.Latest().has_value(); }, 10s));
  EXPECT_EQ(*pass.Latest(), 1);
  pass.Request(blocked);  // the last started less than a second ago
  EXPECT_EQ(started, 1);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil(
      [&] {
        pass.Request(blocked);
        return pass.Latest() == 2;
      },
      10s));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms) << "a second after the first started";
}

TEST(BackgroundPass, AFailedPassLeavesTheLastResult) {
  BackgroundPass<int> pass;
  pass.Request([] { return 7; });
  ASSERT_TRUE(WaitUntil([&] { return pass.Latest().has_value(); }, 10s));
  std::atomic<bool> failed{false};
  ASSERT_TRUE(WaitUntil(
      [&] {
        pass.Request([&]() -> int {
          failed = true;
          throw std::bad_alloc();
        });
        return failed.load();
      },
      10s));
  EXPECT_EQ(pass.Latest(), 7);
  // And the next pass runs.
  ASSERT_TRUE(WaitUntil(
      [&] {
        pass.Request([] { return 8; });
        return pass.Latest() == 8;
      },
      10s));
}

}  // namespace
}  // namespace background_pass_test
