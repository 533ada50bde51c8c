/*
 * Tests the KRTStats counter set against a manual clock. Each test builds a fresh set and fills
 * its counters through named setters or by index. It then checks the text of one report section,
 * or the state after copying, accumulating or resetting. SetUp installs the clock at kT0 before
 * any set exists, because a new set and Reset take the clock's current time as their start. Rates
 * divide by the elapsed microseconds, and PTP rates also divide by a unit count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/TimeOfDay.h"
#include "support/LockProbe.h"
#include "support/ManualClock.h"

namespace {

// The record order of the counters is a wire format: pin the landmarks.
static_assert(kKRTStatSimulatedFailures == 0 && kKRTStatSpareSent == 12 && kKRTStatAnnouncesReceived == 13 &&
              kKRTStatSpareReceived == 26 && kKRTStatRequestsTimedOut == 27 && kKRTStatFailedIntegrityChecks == 34 &&
              kKRTStatCount == 35);

constexpr int64_t kT0 = 1700000000000000;  // 2023-11-14 22:13:20 UTC, in microseconds

class StatsTest : public ::testing::Test {
 protected:
  // This must run before Make, so a new set starts at kT0, which is 1700000000 seconds.
  void SetUp() override { KRTClockTestAccess::UseManual(kT0); }
  // Restores the real clock so the manual one does not reach tests in other files.
  void TearDown() override { KRTClockTestAccess::UseSystem(); }

  // Adopt takes over the new object's one starting reference, so its count stays at 1.
  static KRTRef<KRTStats> Make() { return KRTRef<KRTStats>::Adopt(new KRTStats); }
  // Every counter set to base + its index, so a swapped counter shows.
  static void Number(KRTStats& stats, uint64_t base) {
    // Goes through raw indices 0 to kKRTStatCount - 1 using the enum cast; with base 100,
    // SpareSent (index 12) holds 112 and SpareReceived (index 26) holds 126.
    for (int i = 0; i < kKRTStatCount; ++i) stats.SetCounter(KRTStatsCounter(i), base + i);
  }
};

TEST_F(StatsTest, NTPReport) {
  auto s = Make();
  // 8000000 microseconds is 8 seconds, so 100 requests sent give 12.50/sec and 40 requests
  // received give 5.00/sec.
  s->SetElapsed(8000000);
  s->SetRequestsSent(100);
  s->SetResponsesReceived(99);
  // Received and timed-out responses are percentages of requests sent (99/100 and 1/100);
  // responses sent are a percentage of requests received, 38/40 = 95.00%.
  s->SetRequestsTimedOut(1);
  s->SetResponsesUnrelatable(3);
  s->SetRequestsReceived(40);
  s->SetResponsesSent(38);
  EXPECT_EQ(s->FormatNTP(),
            "NTP Stats:\n"
            "Requests sent:                          100 (12.50/sec)\n"
            "Responses received:                     99 (99.00%)\n"
            "Requests timed out:                     1 (1.00%)\n"
            "Responses unrelatable:                  3\n"
            "Requests received:                      40 (5.00/sec)\n"
            "Responses sent:                         38 (95.00%)\n"
            "\n");
}

TEST_F(StatsTest, PTPReportRatesPerUnit) {
  auto s = Make();
  // Two seconds with FormatPTP(10) divides each rate by 2 * 10 = 20, so 50 announces give 2.50/sec
  // and 380 syncs give 19.00/sec.
  s->SetElapsed(2000000);
  struct {
    KRTStatsCounter counter;
    uint64_t value;
  } values[] = {
      {kKRTStatAnnouncesSent, 50},
      {kKRTStatSyncsSent, 400},
      {kKRTStatFollowUpsSent, 400},
      {kKRTStatRequestsSent, 200},
      {kKRTStatResponsesReceived, 150},
      {kKRTStatRequestsTimedOut, 50},
      {kKRTStatResponsesUnrelatable, 2},
      {kKRTStatAnnouncesReceived, 45},
      {kKRTStatRogueAnnouncesReceived, 1},
      {kKRTStatSyncsReceived, 380},
      {kKRTStatRogueSyncsReceived, 3},
      {kKRTStatFollowUpsReceived, 379},
      {kKRTStatRequestsReceived, 8},
      {kKRTStatResponsesSent, 6},
      {kKRTStatManagementsSent, 7},
      {kKRTStatManagementsReceived, 5},
      {kKRTStatSuccessfulAuthentications, 100},
      {kKRTStatUnknownKeyUsage, 1},
      {kKRTStatWrongKeyUsage, 2},
      {kKRTStatFailedIntegrityChecks, 3},
  };
  // Counters not listed, such as rogue follow-ups, stay 0 and print as 0 (0.00/sec).
  for (const auto& v : values) s->SetCounter(v.counter, v.value);
  // Rates are per unit and second; the percentages are not divided by units.
  EXPECT_EQ(s->FormatPTP(10),
            "PTP Stats:\n"
            "Announces sent:                         50 (2.50/sec)\n"
            "Syncs sent:                             400 (20.00/sec)\n"
            "Follow Ups sent:                        400 (20.00/sec)\n"
            "(P)Delay Requests sent:                 200 (10.00/sec)\n"
            "(P)Delay Responses received:            150 (75.00%)\n"
            "(P)Delay Requests timed out:            50 (25.00%)\n"
            "(P)Delay Responses unrelatable:         2\n"
            "\n"
            "Announces received:                     45 (2.25/sec)\n"
            "Rogue Announces received:               1 (0.05/sec)\n"
            "Syncs received:                         380 (19.00/sec)\n"
            "Rogue Syncs received:                   3 (0.15/sec)\n"
            "Follow Ups received:                    379 (18.95/sec)\n"
            "Rogue Follow Ups received:              0 (0.00/sec)\n"
            "(P)Delay Requests received:             8 (0.40/sec)\n"
            "(P)Delay Responses sent:                6 (75.00%)\n"
            "\n"
            "Managements sent:                       7 (0.35/sec)\n"
            "Managements received:                   5 (0.25/sec)\n"
            "\n"
            "Successful Authentications:             100\n"
            "Unknown Key Usage:                      1\n"
            "Wrong Key Usage:                        2\n"
            "Failed Integrity Checks:                3\n"
            "\n");
}

TEST_F(StatsTest, CountOnlySections) {
  auto s = Make();
  s->SetElapsed(1000000);
  // Each printed figure minus 100 is the index of the counter that line reads: Requests timed out
  // 127 is index 27 and Simulated Failures 100 is index 0.
  Number(*s, 100);
  // Count-only sections print no rate or percentage, so the elapsed time set above does not show
  // in them.
  EXPECT_EQ(s->FormatMacResolution(),
            "MAC Resolution (ARP/NDP) Stats:\n"
            "Requests sent:                          105\n"
            "Responses received:                     117\n"
            "Requests timed out:                     127\n"
            "Responses unrelatable:                  128\n"
            "Requests received:                      116\n"
            "Responses sent:                         106\n"
            "\n");
  EXPECT_EQ(s->FormatPTPUnicast(),
            "PTP Unicast Stats:\n"
            "Transmission Requests sent:             108\n"
            "Transmission Grants received:           123\n"
            "Transmission Denials received:          124\n"
            "Transmission Requests timed out:        129\n"
            "Transmission Grants unrelatable:        130\n"
            "Transmission Cancels sent:              111\n"
            "\n"
            "Transmission Requests received:         122\n"
            "Transmission Grants sent:               109\n"
            "Transmission Denials sent:              110\n"
            "Transmission Cancels received:          125\n"
            "\n");
  EXPECT_EQ(s->FormatMiscellaneous(),
            "Miscellaneous:\n"
            "Simulated Failures:                     100\n"
            "Simulated Recoveries:                   101\n"
            "\n");
}

TEST_F(StatsTest, ZeroDivisorsGiveZero) {
  // A fresh set has elapsed 0 and every counter at 0, so every rate and every percentage has a
  // zero divisor.
  auto s = Make();
  // A reset set: every figure 0, every rate and percentage 0.00.
  EXPECT_NE(s->FormatNTP().find("Requests sent:                          0 (0.00/sec)\n"
                                "Responses received:                     0 (0.00%)\n"),
            std::string::npos);
  EXPECT_NE(s->FormatPTP(0).find("Syncs sent:                             0 (0.00/sec)\n"), std::string::npos);

  s->SetRequestsSent(100);
  s->SetResponsesReceived(50);
  s->SetSyncsSent(400);
  // Responses sent is a percentage of requests received, which is still 0, so 7 responses print as
  // 0.00%.
  s->SetResponsesSent(7);  // against requestsReceived 0
  // Elapsed 0: no rate, but percentages still count.
  std::string ntp = s->FormatNTP();
  EXPECT_NE(ntp.find("Requests sent:                          100 (0.00/sec)\n"), std::string::npos);
  EXPECT_NE(ntp.find("Responses received:                     50 (50.00%)\n"), std::string::npos);
  EXPECT_NE(ntp.find("Responses sent:                         7 (0.00%)\n"), std::string::npos);
  // Elapsed set, unit count 0: no PTP rate; NTP rates need no unit count.
  s->SetElapsed(2000000);
  EXPECT_NE(s->FormatPTP(0).find("Syncs sent:                             400 (0.00/sec)\n"), std::string::npos);
  EXPECT_NE(s->FormatPTP(10).find("Syncs sent:                             400 (20.00/sec)\n"), std::string::npos);
  EXPECT_NE(s->FormatNTP().find("Requests sent:                          100 (50.00/sec)\n"), std::string::npos);
}

TEST_F(StatsTest, HugeValuesPrintInFull) {
  auto s = Make();
  // One microsecond of elapsed time makes each rate a million times its count.
  s->SetElapsed(1);
  s->SetRequestsSent(UINT64_MAX);
  s->SetResponsesReceived(UINT64_MAX);
  std::string ntp = s->FormatNTP();
  // 2^64 per microsecond: some 1.8e25 per second, printed in full.
  EXPECT_NE(ntp.find("Requests sent:                          18446744073709551615 (1844674407370955"),
            std::string::npos)
      << ntp;
  // The rate ends in .00 right before the next line, so it is printed as a plain number with two
  // decimals.
  EXPECT_NE(ntp.find(".00/sec)\nResponses received:"), std::string::npos);
  // UINT64_MAX responses against UINT64_MAX requests is exactly 100.00%.
  EXPECT_NE(ntp.find("18446744073709551615 (100.00%)\n"), std::string::npos);
}

TEST_F(StatsTest, NewAndResetStartNowWithEverythingZero) {
  auto s = Make();
  EXPECT_EQ(s->GetClassId(), kKRTClassStats);
  EXPECT_EQ(s->GetStartTime().seconds, 1700000000);
  Number(*s, 1);
  s->SetElapsed(5);
  s->SetSampleTime(6);
  // After 3.5 seconds, Reset takes kT0 + 3500000 microseconds as the start, split into 1700000003
  // seconds and 500000 microseconds.
  KRTClockTestAccess::Advance(3500000);
  s->Reset();
  EXPECT_EQ(s->GetStartTime().seconds, 1700000003);
  EXPECT_EQ(s->GetStartTime().microseconds, 500000);
  EXPECT_EQ(s->GetElapsed(), 0u);
  EXPECT_EQ(s->GetSampleTime(), 0u);
  for (int i = 0; i < kKRTStatCount; ++i) EXPECT_EQ(s->GetCounter(KRTStatsCounter(i)), 0u) << i;
}

TEST_F(StatsTest, SetTimes) {
  auto s = Make();
  KRTClockTestAccess::Advance(2500000);
  // While running, elapsed is now minus start, 2500000; the sample time joins the parts as
  // 1600000000 * 1000000 + 250000.
  s->SetTimes(true, 1600000000, 250000);
  EXPECT_EQ(s->GetElapsed(), 2500000u);
  EXPECT_EQ(s->GetSampleTime(), 1600000000250000u);

  KRTClockTestAccess::Advance(1000000);  // stopped group: elapsed stays, the sample time moves
  // Not running: elapsed keeps its last value even though another second has passed.
  s->SetTimes(false, 1600000001, 0);
  EXPECT_EQ(s->GetElapsed(), 2500000u);
  EXPECT_EQ(s->GetSampleTime(), 1600000001000000u);

  KRTClockTestAccess::UseManual(kT0 - 5000000);  // the clock stepped back behind the start
  // With now before the start, elapsed comes out as 0, not a wrapped unsigned difference.
  s->SetTimes(true, 0, 0);
  EXPECT_EQ(s->GetElapsed(), 0u);
  EXPECT_EQ(s->GetSampleTime(), 0u);
}

TEST_F(StatsTest, CopyFromTakesEveryField) {
  auto from = Make(), to = Make();
  from->SetStartTime({1600000000, 123000});
  from->SetElapsed(777);
  from->SetSampleTime(888);
  Number(*from, 1000);
  // The checks below cover start time, elapsed, sample time and all kKRTStatCount counters.
  to->CopyFrom(*from);
  EXPECT_EQ(to->GetStartTime().seconds, 1600000000);
  EXPECT_EQ(to->GetStartTime().microseconds, 123000);
  EXPECT_EQ(to->GetElapsed(), 777u);
  EXPECT_EQ(to->GetSampleTime(), 888u);
  for (int i = 0; i < kKRTStatCount; ++i) EXPECT_EQ(to->GetCounter(KRTStatsCounter(i)), 1000u + i) << i;
  to->CopyFrom(*to);  // onto itself: unchanged
  // SpareReceived is index 26, so 1026 shows the counter survived the copy onto itself.
  EXPECT_EQ(to->GetSpareReceived(), 1026u);
}

TEST_F(StatsTest, AccumulateSumsIntoEarlierStartAndLongerElapsed) {
  auto sum = Make(), a = Make(), b = Make();
  a->SetStartTime({1600000010, 999000});
  a->SetElapsed(3000000);
  Number(*a, 10);
  // This is 1600000010995000 microseconds, 4000 before a's 1600000010999000.
  b->SetStartTime({1600000011, -5000});  // earlier than a, compared as microseconds
  b->SetElapsed(9000000);
  b->SetSampleTime(42);
  Number(*b, 100);
  b->SetSpareSent(UINT64_MAX);  // wraps modulo 2^64
  sum->SetSampleTime(7);

  // The sum takes the earlier start and the larger elapsed; it takes no sample time from either
  // set, so its sample time stays 7.
  sum->Accumulate(*a);
  sum->Accumulate(*b);
  EXPECT_EQ(sum->GetStartTime().seconds, 1600000011);
  EXPECT_EQ(sum->GetStartTime().microseconds, -5000);
  EXPECT_EQ(sum->GetElapsed(), 9000000u);
  EXPECT_EQ(sum->GetSampleTime(), 7u);
  for (int i = 0; i < kKRTStatCount; ++i) {
    if (i == kKRTStatSpareSent) continue;
    // Each counter is (10 + i) + (100 + i).
    EXPECT_EQ(sum->GetCounter(KRTStatsCounter(i)), 110u + 2 * i) << i;
  }
  // SpareSent is (10 + 12) + UINT64_MAX, which wraps to 21.
  EXPECT_EQ(sum->GetSpareSent(), 10u + kKRTStatSpareSent - 1);

  // Equal start times keep this object's own; a shorter elapsed time is no change.
  auto c = Make();
  c->SetStartTime({1600000010, 995000});  // the same instant as b's start
  c->SetElapsed(1);
  // The two starts are equal in microseconds, so the sum keeps b's form, with -5000 microseconds.
  sum->Accumulate(*c);
  EXPECT_EQ(sum->GetStartTime().seconds, 1600000011);
  EXPECT_EQ(sum->GetElapsed(), 9000000u);
}

// The other set is read at one moment under its own lock, then added or
// copied under ours: crossed calls on two threads cannot deadlock.
TEST_F(StatsTest, AccumulateAndCopyNeverHoldBothLocks) {
  auto sum = Make(), other = Make();
  Number(*other, 5);
  EXPECT_TRUE(LockFreeWhileWaitingFor(sum.get(), other.get(), [&] { sum->Accumulate(*other); }));
  EXPECT_EQ(sum->GetSyncsSent(), 5u + kKRTStatSyncsSent);
  // Adding a set into itself does not deadlock on the one lock, and it doubles each counter.
  sum->Accumulate(*sum);  // onto itself: every counter doubled
  EXPECT_EQ(sum->GetSyncsSent(), 2 * (5u + kKRTStatSyncsSent));
  auto copy = Make();
  EXPECT_TRUE(LockFreeWhileWaitingFor(copy.get(), other.get(), [&] { copy->CopyFrom(*other); }));
  EXPECT_EQ(copy->GetSyncsSent(), 5u + kKRTStatSyncsSent);
}

// A section shows one moment: a count and the base of its percentage are
// never taken from two different states of the object.
TEST_F(StatsTest, SectionIsFormattedFromOneState) {
  auto s = Make();
  s->SetRequestsSent(1);
  s->SetResponsesReceived(1);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (uint64_t i = 2; !done; ++i) {
      // Both counters change together under the object's lock, so every single state has them
      // equal, which formats as 100.00%.
      KRTLock hold(s.get());
      s->SetRequestsSent(i);
      s->SetResponsesReceived(i);
    }
  });
  int torn = 0;
  for (int i = 0; i < 2000; ++i) {
    // A report without 100.00% took its two counts from different states.
    if (s->FormatNTP().find("(100.00%)") == std::string::npos) ++torn;
  }
  done = true;
  writer.join();
  EXPECT_EQ(torn, 0);
}

TEST_F(StatsTest, CounterIndexOutOfRange) {
  auto s = Make();
  // kKRTStatCount and -1 lie outside the counters: the writes are dropped and the reads give 0.
  s->SetCounter(kKRTStatCount, 5);
  s->SetCounter(KRTStatsCounter(-1), 5);
  EXPECT_EQ(s->GetCounter(kKRTStatCount), 0u);
  EXPECT_EQ(s->GetCounter(KRTStatsCounter(-1)), 0u);
  // The named setter and GetCounter reach the same slot.
  s->SetSyncsSent(9);
  EXPECT_EQ(s->GetCounter(kKRTStatSyncsSent), 9u);
}

}  // namespace
