/*
 * Checks the records of live state (statistics, an NTP server, and the PTP unicast slave, master
 * and controlled master) against golden bytes and by reading them back. A manual clock fixed at
 * kNowSeconds makes time-dependent fields repeatable. Grants are written as the time left at the
 * moment of writing, so reading gives a duration equal to what was left and no start time. The
 * tests also show that 13 statistics counters keep 40 bits while the rest keep 32, and that a
 * record cut before its trailing address record reads with a zero address. Remaining-time
 * arithmetic is checked to stay in range for odd starts and extreme values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "RecordTestKit.h"
#include "model/KRTNTPServer.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTStats.h"
#include "support/GoldenRecords.h"
#include "support/ManualClock.h"

namespace record_live_test {
namespace {

template <typename T>
using Ref = KRTRef<T>;

// Microseconds per second; durations and clock values here are in microseconds.
constexpr int64_t kSecond = 1000000;
// Fixed current time, in seconds, for the manual clock.
constexpr int64_t kNowSeconds = 1800000000;

// Remaining times are measured against a clock that only moves when told.
class LiveRecord : public ::testing::Test {
 protected:
  // Every test sees the same now; TearDown returns to the system clock so other tests are
  // unaffected.
  void SetUp() override { KRTClockTestAccess::UseManual(kNowSeconds * kSecond); }
  void TearDown() override { KRTClockTestAccess::UseSystem(); }

  // A duration of `seconds` that began `ago` microseconds before now.
  static KRTPTPIntervalInfo Interval(int8_t logInterval, int64_t seconds, int64_t ago) {
    // Example: ago = 20 s - 250,000 us puts the start 19.75 s before now, so a 60 s duration has
    // 40.25 s left. With ago never negative here, start stays positive and % gives microseconds
    // from 0 to 999,999.
    int64_t start = kNowSeconds * kSecond - ago;
    return KRTPTPIntervalInfo{logInterval, uint64_t(seconds * kSecond),
                              KRTTimeOfDay{start / kSecond, int32_t(start % kSecond)}};
  }
};

Ref<KRTNetAddr> IPv4(const char* text) { return Ref<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseIPv4)); }

uint32_t GetBigEndianForTest(const std::vector<uint8_t>& bytes, size_t at) {
  // Reads four bytes from at, most significant first; at + 3 must lie inside bytes.
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
  // Nothing is checked: from + count must not exceed bytes.size().
  return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}

// --- statistics -------------------------------------------------------------

Ref<KRTStats> MakeStats() {
  auto stats = Ref<KRTStats>::Adopt(new KRTStats);
  stats->SetElapsed(90500000);
  stats->SetSampleTime(1700000000250000);
  // Announces sent and simulated failures get the same value with bit 32 set. Only the first keeps
  // it on reading, since simulated failures is not among the 40-bit counters.
  stats->SetAnnouncesSent((uint64_t(1) << 32) + 5);
  stats->SetSimulatedFailures((uint64_t(1) << 32) + 5);
  stats->SetSyncsSent(7);
  // 0x12 sits in the fifth byte, within the 40 bits a wide counter keeps.
  stats->SetSuccessfulAuthentications(0x1200000009);
  stats->SetFailedIntegrityChecks(0x0A0B0C0D);
  return stats;
}

TEST_F(LiveRecord, StatsCarryFortyBitsForThirteenCounters) {
  EXPECT_EQ(Encode(MakeStats().get()), golden::Stats().Vector());
  auto read = Decode<KRTStats>(golden::Stats().Vector(), kKRTClassStats);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetElapsed(), 90500000u);
  EXPECT_EQ(read->GetSampleTime(), 1700000000250000u);
  EXPECT_EQ(read->GetAnnouncesSent(), (uint64_t(1) << 32) + 5);
  EXPECT_EQ(read->GetSimulatedFailures(), 5u);
  EXPECT_EQ(read->GetSuccessfulAuthentications(), 0x1200000009u);
  EXPECT_EQ(read->GetFailedIntegrityChecks(), 0x0A0B0C0Du);
  // The start time is not taken from the record but set to the clock's now when the record is
  // read.
  EXPECT_EQ(read->GetStartTime().seconds, kNowSeconds);  // reset when read
}

TEST_F(LiveRecord, EveryFortyBitCounterHasItsOwnHighByte) {
  // Each counter set to a value of its own; those with a high byte keep it.
  auto stats = Ref<KRTStats>::Adopt(new KRTStats);
  // Counter i gets i + 1 in bits 32 and up and i + 100 in the low bits, so a dropped high part
  // shows as exactly i + 100.
  for (int i = 0; i < kKRTStatCount; ++i) stats->SetCounter(KRTStatsCounter(i), (uint64_t(i + 1) << 32) | (i + 100));
  auto read = Decode<KRTStats>(Encode(stats.get()), kKRTClassStats);
  // Indices of the counters that keep their high byte, 13 in all.
  const int wide[] = {2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 27, 28, 31};
  for (int i = 0; i < kKRTStatCount; ++i) {
    bool isWide = std::find(std::begin(wide), std::end(wide), i) != std::end(wide);
    uint64_t expected = isWide ? stats->GetCounter(KRTStatsCounter(i)) : uint64_t(i + 100);
    EXPECT_EQ(read->GetCounter(KRTStatsCounter(i)), expected) << "counter " << i;
  }
}

// --- NTP server ---------------------------------------------------------------

TEST_F(LiveRecord, NTPServerGoldenBytes) {
  auto server = Ref<KRTNTPServer>::Adopt(new KRTNTPServer);
  server->GetAddress()->Assign(IPv4("192.0.2.1").get());
  server->SetLeapIndicator(1);
  server->SetVersion(4);
  server->SetStratum(2);
  // A negative precision checks that the signed value survives both ways.
  server->SetPrecision(-23);
  server->SetRootDelay(0x1234);
  server->SetRootDispersion(0x5678);
  server->SetRefId(0x47505300);
  server->SetPort(123);
  EXPECT_EQ(Encode(server.get()), golden::NTPServer().Vector());
  auto read = Decode<KRTNTPServer>(golden::NTPServer().Vector(), kKRTClassNTPServer);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetAddress()->ToString(), "192.0.2.1");
  EXPECT_EQ(read->GetPrecision(), -23);
  EXPECT_EQ(read->GetPort(), 123);
  // Writing the decoded server again gives the golden bytes, so reading loses nothing the record
  // carries.
  EXPECT_EQ(Encode(read.get()), golden::NTPServer().Vector());
}

TEST_F(LiveRecord, MissingAddressGivesZeroAddress) {
  const Bytes records[] = {golden::NTPServer(), golden::PTPUnicastSlave(), golden::PTPMaster(),
                           golden::PTPControlledMaster()};
  for (const Bytes& record : records) {
    // The last 40 bytes of each of these records are its address record; cutting them leaves
    // header and block only.
    std::vector<uint8_t> blockOnly = Slice(record.Vector(), 0, record.size() - 40);
    // Byte 1 of the header is the class id.
    int32_t classId = blockOnly[1];
    auto read = Decode<KRTDefClass>(blockOnly, classId);
    ASSERT_TRUE(read) << classId;
    std::vector<uint8_t> again = Encode(read.get());
    EXPECT_EQ(Slice(again, again.size() - 40, 40), golden::IPv4(0, 0, 0, 0).Vector()) << classId;
  }
}

// --- unicast slave, master, controlled master --------------------------------

TEST_F(LiveRecord, UnicastSlaveCarriesWhatIsLeftOfEachGrant) {
  auto slave = Ref<KRTPTPUnicastSlave>::Adopt(new KRTPTPUnicastSlave(IPv4("10.0.0.9").get()));
  slave->SetAnnounceInfo(Interval(-1, 60, 20 * kSecond - 250000));  // 40.25 s left
  slave->SetSyncInfo(Interval(-2, 0, 0));                           // no duration
  slave->SetDelayRespInfo(Interval(0, 60, 61 * kSecond));           // ran out
  EXPECT_EQ(Encode(slave.get()), golden::PTPUnicastSlave().Vector());

  auto read = Decode<KRTPTPUnicastSlave>(golden::PTPUnicastSlave().Vector(), kKRTClassPTPUnicastSlave);
  ASSERT_TRUE(read);
  // The record holds what was left when it was written, so reading gives a 40.25 s duration and a
  // zero start.
  EXPECT_EQ(read->GetAnnounceInfo().durationUs, 40250000u);
  EXPECT_EQ(read->GetAnnounceInfo().durationStart.seconds, 0);
  EXPECT_EQ(read->GetAnnounceInfo().logInterval, -1);
  EXPECT_EQ(read->GetSyncInfo().logInterval, -2);
  EXPECT_EQ(read->GetMasterAddress()->ToString(), "10.0.0.9");
}

TEST_F(LiveRecord, PTPMasterGoldenBytesWithTheLittleEndianWord) {
  auto master = Ref<KRTPTPMaster>::Adopt(new KRTPTPMaster(IPv4("10.0.0.7").get()));
  master->SetClockIdentity(0x0011223344556677);
  master->SetPriority1(128);
  master->SetClockClass(6);
  master->SetClockAccuracy(0x21);
  master->SetPriority2(128);
  master->SetClockVariance(0x4E5D);
  master->SetExtraWord1(1);
  master->SetExtraWord2(0x0102);
  master->SetExtraWord3(0x0304);
  master->SetGrandmasterIdentity(0x8899AABBCCDDEEFF);
  master->SetExtraByte(7);
  master->SetAnnounceInfo(Interval(1, 0, 0));
  master->SetSyncInfo(Interval(-4, 3, kSecond / 2));  // 2.5 s left
  master->SetDelayReqInfo(Interval(0, 0, 0));
  master->SetAnnounceIntervalValid(true);
  master->SetSyncIntervalValid(true);
  EXPECT_EQ(Encode(master.get()), golden::PTPMaster().Vector());

  auto read = Decode<KRTPTPMaster>(golden::PTPMaster().Vector(), kKRTClassPTPMaster);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetExtraWord2(), 0x0102);
  EXPECT_EQ(read->GetSyncInfo().durationUs, 2500000u);
  EXPECT_EQ(read->GetSyncInfo().logInterval, -4);
  EXPECT_TRUE(read->GetSyncIntervalValid());
  // Only announce and sync validity were set, so the delay flag reads as false.
  EXPECT_FALSE(read->GetDelayIntervalValid());
  EXPECT_EQ(read->GetAddress()->ToString(), "10.0.0.7");
}

TEST_F(LiveRecord, ControlledMasterGoldenBytes) {
  // 3 is the group id, read back below.
  auto master =
      Ref<KRTPTPUnicastControlledMaster>::Adopt(new KRTPTPUnicastControlledMaster(IPv4("10.0.0.8").get(), 3));
  master->SetClockIdentity(0x0102030405060708);
  master->SetAnnounceLogInterval(-2);
  master->SetAnnounceDurationUs(60 * kSecond);
  master->SetAnnounceDurationStart(KRTTimeOfDay{kNowSeconds - 100, 0});  // ran out
  master->SetQualityValid(true);
  master->SetPriority1(128);
  master->SetClockClass(6);
  master->SetClockAccuracy(0x21);
  master->SetClockVariance(0x4E5D);
  master->SetPriority2(127);
  master->SetQualityExtra(9);
  master->SetUtilizationValid(true);
  master->SetUtilization(42);
  master->SetExtraCount(1);
  master->SetRate(64);
  master->SetRateLimit(128);
  master->SetRecommendations(2);
  EXPECT_EQ(Encode(master.get()), golden::PTPControlledMaster().Vector());

  auto read =
      Decode<KRTPTPUnicastControlledMaster>(golden::PTPControlledMaster().Vector(), kKRTClassPTPUnicastControlledMaster);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetGroupId(), 3);
  // Started 100 s ago with 60 s to run, the grant had nothing left, so 0 is read.
  EXPECT_EQ(read->GetAnnounceDurationUs(), 0u);
  EXPECT_EQ(read->GetRateLimit(), 128u);
  EXPECT_EQ(read->GetAddress()->ToString(), "10.0.0.8");
  // Because nothing was left, writing the read object again gives the same bytes.
  EXPECT_EQ(Encode(read.get()), golden::PTPControlledMaster().Vector());
}

TEST_F(LiveRecord, RemainingTimeFromAnOddStart) {
  // A start in the future (the clock stepped back) still counts to its end.
  auto master = Ref<KRTPTPUnicastControlledMaster>::Adopt(new KRTPTPUnicastControlledMaster(nullptr, 0));
  master->SetAnnounceDurationUs(10 * kSecond);
  master->SetAnnounceDurationStart(KRTTimeOfDay{kNowSeconds + 5, 0});
  // Started 5 s ahead with 10 s to run, 15 s are left. The block holds this at offset 12 as four
  // big-endian bytes of seconds, then four of microseconds, here 0.
  EXPECT_EQ(Slice(Encode(master.get()), 4 + 12, 8), (std::vector<uint8_t>{0, 0, 0, 15, 0, 0, 0, 0}));
  // Extreme values from outside do not overflow (the sanitizers watch) and
  // still give microseconds below one second.
  master->SetAnnounceDurationUs(~uint64_t(0));
  // A start near INT64_MAX / 2 seconds with 999,999 microseconds, together with the largest
  // duration.
  master->SetAnnounceDurationStart(KRTTimeOfDay{INT64_MAX / 2, 999999});
  std::vector<uint8_t> bytes = Encode(master.get());
  // Bytes 4 + 16 are the microseconds word, which must still be below one second.
  EXPECT_LT(GetBigEndianForTest(bytes, 4 + 16), uint32_t(kSecond));
}

}  // namespace
}  // namespace record_live_test
