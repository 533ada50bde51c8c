/*
 * Checks which PTP fields ProfileDefaultsFor writes for each transmission and profile pair, and
 * the edition values from ProfileVersionDefaultsFor. Each result is flattened into a Column row: a
 * missing optional field becomes -1, and a missing interval item becomes kNone. Interval items are
 * turned back into log intervals, so each row lists the numbers the profile sets. When
 * editionFirst is set, domain and timeout are left empty and the edition supplies them.
 */
#include <gtest/gtest.h>

#include "editor/ProfileDefaults.h"

namespace profile_defaults_test {
namespace {

// A profile's column as the fields read after it was written; -1 for a
// field it leaves alone.
struct Column {
  int timestamping;
  int domain, timeout;
  int announce, sync, delayRequest;  // log intervals
  int mechanism;
  bool uncheckHybrid;
  int priority1, clockClass, accuracyItem, variance, priority2;
};

// Two overloads let unsigned and int optionals compare against the same int columns, with -1
// meaning the field is left alone.
int Or(const std::optional<unsigned>& value) { return value ? int(*value) : -1; }
int Or(const std::optional<int>& value) { return value ? *value : -1; }
// Item 7 is log interval 0, so item 4 gives -3. An empty item gives -100, not -1, because -1 is a
// real log interval.
int Interval(const std::optional<int>& item) { return item ? *item - 7 : -100; }

void Expect(const ProfileDefaults& d, const Column& c) {
  EXPECT_EQ(Or(d.timestampingItem), c.timestamping);
  EXPECT_EQ(Or(d.domain), c.domain);
  EXPECT_EQ(Or(d.announceReceiptTimeout), c.timeout);
  EXPECT_EQ(Interval(d.announceItem), c.announce);
  EXPECT_EQ(Interval(d.syncItem), c.sync);
  EXPECT_EQ(Interval(d.delayRequestItem), c.delayRequest);
  EXPECT_EQ(Or(d.delayMechanismItem), c.mechanism);
  EXPECT_EQ(d.uncheckHybrid, c.uncheckHybrid);
  EXPECT_EQ(Or(d.priority1), c.priority1);
  EXPECT_EQ(Or(d.clockClass), c.clockClass);
  EXPECT_EQ(Or(d.accuracyItem), c.accuracyItem);
  EXPECT_EQ(Or(d.clockVariance), c.variance);
  EXPECT_EQ(Or(d.priority2), c.priority2);
}

// Must equal the value Interval returns for an empty item.
constexpr int kNone = -100;  // no interval written

}  // namespace

TEST(ProfileDefaults, MulticastColumns) {
  {
    SCOPED_TRACE("Power C37.238: domain and timeout come from the edition");
    const ProfileDefaults d = ProfileDefaultsFor(1, 1);
    EXPECT_TRUE(d.editionFirst);
    Expect(d, {-1, -1, -1, 0, 0, 0, 0, false, 128, -1, -1, -1, 128});
  }
  {
    SCOPED_TRACE("Telecom G.8275.1");
    Expect(ProfileDefaultsFor(1, 2), {-1, 24, 3, -3, -4, -4, 1, false, 128, 248, 18, 65535, 128});
  }
  {
    SCOPED_TRACE("SMPTE");
    Expect(ProfileDefaultsFor(1, 3), {-1, 127, 3, -2, -3, -3, 1, false, 128, -1, -1, -1, 128});
  }
  {
    SCOPED_TRACE("IEEE 802.1AS");
    Expect(ProfileDefaultsFor(1, 4), {1, 0, 3, 0, -3, 0, 0, true, 248, -1, -1, -1, 248});
  }
}

TEST(ProfileDefaults, UnicastColumnsLeaveTimeoutMechanismAccuracyAndVariance) {
  {
    SCOPED_TRACE("Telecom G.8265.1: the priorities keep their values");
    Expect(ProfileDefaultsFor(0, 1), {-1, 4, -1, 1, -4, -4, -1, false, -1, 80, -1, -1, -1});
  }
  {
    SCOPED_TRACE("Telecom G.8275.2");
    Expect(ProfileDefaultsFor(0, 2), {-1, 44, -1, -3, -4, -4, -1, false, 128, 165, -1, -1, -1});
  }
  {
    SCOPED_TRACE("SMPTE");
    Expect(ProfileDefaultsFor(0, 3), {-1, 127, -1, -2, -3, -3, -1, false, 128, 150, -1, -1, 128});
  }
}

TEST(ProfileDefaults, CustomAndUnknownWriteNothing) {
  // The pairs cover custom profile 0 and indexes past or below the known profiles, on both
  // transmissions.
  for (auto [transmission, profile] : {std::pair{0, 0}, {1, 0}, {0, 4}, {1, 5}, {1, -1}, {-1, 1}}) {
    SCOPED_TRACE(testing::Message() << transmission << "/" << profile);
    const ProfileDefaults d = ProfileDefaultsFor(transmission, profile);
    EXPECT_FALSE(d.editionFirst);
    Expect(d, {-1, -1, -1, kNone, kNone, kNone, -1, false, -1, -1, -1, -1, -1});
  }
}

TEST(ProfileDefaults, Editions) {
  // The second argument is the clock type, as the comments below name it; only edition 0 changes
  // the timeout with it.
  EXPECT_EQ(ProfileVersionDefaultsFor(0, 0).domain, 0u);
  EXPECT_EQ(ProfileVersionDefaultsFor(0, 0).announceReceiptTimeout, 2u);  // a Master
  EXPECT_EQ(ProfileVersionDefaultsFor(0, 1).announceReceiptTimeout, 3u);  // a Slave
  EXPECT_EQ(ProfileVersionDefaultsFor(0, 2).announceReceiptTimeout, 3u);  // Auto
  EXPECT_EQ(ProfileVersionDefaultsFor(1, 0).domain, 254u);
  EXPECT_EQ(ProfileVersionDefaultsFor(1, 0).announceReceiptTimeout, 3u);
  // Editions outside 0 and 1 leave both fields empty.
  EXPECT_FALSE(ProfileVersionDefaultsFor(-1, 0).domain);
  EXPECT_FALSE(ProfileVersionDefaultsFor(2, 0).announceReceiptTimeout);
}
}  // namespace profile_defaults_test
