#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "model/KRTRandom.h"

TEST(Random, FailureTimeDrawBounds) {
  EXPECT_EQ(KRTDrawFailureTime(30, 30), 30u);  // equal bounds
  EXPECT_EQ(KRTDrawFailureTime(50, 10), 10u);  // inverted bounds give the upper one
  std::set<uint32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    uint32_t t = KRTDrawFailureTime(300, 360);
    ASSERT_GE(t, 300u);
    ASSERT_LT(t, 360u);  // from + r mod (to - from) never reaches `to`
    seen.insert(t);
  }
  EXPECT_GT(seen.size(), 30u);
}

TEST(Random, KeyBytesDiffer) {
  uint8_t a[32] = {}, b[32] = {};
  KRTRandomBytes(a, sizeof a);
  KRTRandomBytes(b, sizeof b);
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
}
