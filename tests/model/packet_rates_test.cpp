// A group's packets and its rates from one statistics answer to the next,
// kept with the group.
#include <gtest/gtest.h>

#include <cstdint>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/PacketRates.h"
#include "support/StatisticsClockTestAccess.h"

namespace packet_rates_test {
namespace {

TEST(PacketTotals, WhichCountersCount) {
  auto ar = KRTRef<KRTStats>::Adopt(new KRTStats);
  auto ntp = KRTRef<KRTStats>::Adopt(new KRTStats);
  auto ptp = KRTRef<KRTStats>::Adopt(new KRTStats);
  // Every counter of every set at 1: the totals count the counters taken.
  for (int counter = 0; counter < kKRTStatCount; ++counter)
    for (KRTStats* stats : {ar.get(), ntp.get(), ptp.get()}) stats->SetCounter(KRTStatsCounter(counter), 1);
  EXPECT_EQ(PacketsSent(*ar, *ntp, *ptp), 2u + 2u + 10u);
  EXPECT_EQ(PacketsReceived(*ar, *ntp, *ptp), 2u + 3u + 15u);
  // Unrelatable responses count for NTP, not for address resolution.
  ar->SetResponsesUnrelatable(1000);
  ntp->SetRequestsTimedOut(1000);
  ptp->SetSuccessfulAuthentications(1000);
  EXPECT_EQ(PacketsReceived(*ar, *ntp, *ptp), 20u);
  ntp->SetResponsesUnrelatable(5);
  EXPECT_EQ(PacketsReceived(*ar, *ntp, *ptp), 24u);
  ptp->SetTransmissionGrantsUnrelatable(11);
  EXPECT_EQ(PacketsReceived(*ar, *ntp, *ptp), 34u);
}

TEST(PacketTotals, WrapSilently) {
  auto ar = KRTRef<KRTStats>::Adopt(new KRTStats);
  auto none = KRTRef<KRTStats>::Adopt(new KRTStats);
  ar->SetRequestsSent(UINT64_MAX);
  ar->SetResponsesSent(2);
  EXPECT_EQ(PacketsSent(*ar, *none, *none), 1u);
}

// One answer of a group: the time it came, its totals and counting time.
PacketAnswer Answer(uint64_t receivedAt, uint64_t sent, uint64_t received, uint64_t elapsedUs) {
  PacketAnswer answer;
  answer.receivedAt = receivedAt;
  answer.sent = sent;
  answer.received = received;
  answer.elapsedUs = elapsedUs;
  return answer;
}

TEST(PacketRates, BetweenTwoAnswers) {
  struct Case {
    const char* what;
    PacketAnswer earlier, later;
    double sent, received;
  };
  const Case cases[] = {
      {"a second of counting", Answer(1000000, 100, 50, 4000000), Answer(2000000, 355, 300, 5000000), 255, 250},
      // The service's time counts, not when the answers came: a late answer
      // and the next one, early, give the same rate.
      {"late answer", Answer(1000000, 100, 0, 4000000), Answer(2400000, 355, 0, 5000000), 255, 0},
      {"half a second", Answer(1000000, 100, 0, 4000000), Answer(1500000, 150, 0, 4500000), 100, 0},
      // Five seconds apart, as a service of 5,000 groups asks each.
      {"five seconds", Answer(1000000, 100, 0, 4000000), Answer(6000000, 1375, 0, 9000000), 255, 0},
      // A stopped group's time stands, and so do its counters.
      {"stopped", Answer(1000000, 100, 50, 4000000), Answer(2000000, 100, 50, 4000000), 0, 0},
      // Counted with no time of the service's: over the time between answers.
      {"time stands", Answer(1000000, 100, 50, 4000000), Answer(3000000, 300, 50, 4000000), 100, 0},
      // Reset meanwhile: the rate since the reset.
      {"counters back", Answer(1000000, 900, 900, 9000000), Answer(2000000, 40, 20, 2000000), 20, 10},
      {"time back", Answer(1000000, 900, 900, 9000000), Answer(2000000, 900, 950, 1000000), 900, 950},
      {"reset, no time yet", Answer(1000000, 900, 900, 9000000), Answer(2000000, 0, 0, 0), 0, 0},
  };
  for (const Case& c : cases) {
    const PacketRates rates = RatesBetween(c.earlier, c.later);
    EXPECT_DOUBLE_EQ(rates.sent, c.sent) << c.what;
    EXPECT_DOUBLE_EQ(rates.received, c.received) << c.what;
  }
}

KRTRef<KRTUnitGroup> RunningGroup() {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x1000, uint16_t(0x0200)));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000001u));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(1, "t", 1, mac.get(), ip.get()));
  group->SetRunning(true);
  return group;
}

// As the dispatcher writes an answer: the sets, then the note, under one
// hold of the group.
void Answered(KRTUnitGroup& group, uint64_t elapsedUs, uint64_t ntpSent, uint64_t ptpReceived) {
  KRTLock hold(&group);
  group.GetStats()->SetElapsed(elapsedUs);
  group.GetNTPStats()->SetRequestsSent(ntpSent);
  group.GetPTPStats()->SetSyncsReceived(ptpReceived);
  group.NoteStatisticsReceived();
}

TEST(GroupPacketFigures, RatesFromTheGroupsOwnAnswers) {
  KRTRef<KRTUnitGroup> group = RunningGroup();
  EXPECT_EQ(group->GetPacketFigures().last.receivedAt, 0u);  // no answer yet
  // A group counts from its first answer: its totals over its counting
  // time, as after a login or for a new group.
  Answered(*group, 10000000, 2500, 6500);
  PacketFigures figures = group->GetPacketFigures();
  EXPECT_NE(figures.last.receivedAt, 0u);
  EXPECT_EQ(figures.last.sent, 2500u);
  EXPECT_EQ(figures.last.received, 6500u);
  EXPECT_EQ(figures.last.elapsedUs, 10000000u);
  EXPECT_DOUBLE_EQ(figures.perSecond.sent, 250);
  EXPECT_DOUBLE_EQ(figures.perSecond.received, 650);
  Answered(*group, 12000000, 3010, 7800);
  figures = group->GetPacketFigures();
  EXPECT_DOUBLE_EQ(figures.perSecond.sent, 255);
  EXPECT_DOUBLE_EQ(figures.perSecond.received, 650);
  // Read again and again between answers, the rates stand.
  EXPECT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 255);
  // The next answer, even within the same microsecond, is a later one.
  const uint64_t before = figures.last.receivedAt;
  Answered(*group, 13000000, 3265, 8450);
  EXPECT_GT(group->GetPacketFigures().last.receivedAt, before);
  EXPECT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 255);
  // Reset on the service: the rate since the reset.
  Answered(*group, 1000000, 100, 0);
  EXPECT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 100);
  EXPECT_DOUBLE_EQ(group->GetPacketFigures().perSecond.received, 0);
}

TEST(GroupPacketFigures, StoppedGroupCountsNothing) {
  HeldStatisticsClock clock;
  KRTRef<KRTUnitGroup> group = RunningGroup();
  Answered(*group, 4000000, 1000, 0);
  Answered(*group, 5000000, 1250, 0);
  ASSERT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 250);
  // The first answer that finds it stopped gives none, though its counters
  // and time went on up to the stop.
  group->SetRunning(false);
  Answered(*group, 5400000, 1350, 0);
  EXPECT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 0);
  Answered(*group, 5400000, 1350, 0);
  EXPECT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 0);
  // A group stopped at its first answer sends nothing, whatever it sent
  // before.
  KRTRef<KRTUnitGroup> stopped = RunningGroup();
  stopped->SetRunning(false);
  Answered(*stopped, 4000000, 1000, 0);
  EXPECT_DOUBLE_EQ(stopped->GetPacketFigures().perSecond.sent, 0);
  // Started again, the service counts from the start: the first answer's
  // rate is since then, though its counters passed the old ones.
  clock.Advance(1000);
  stopped->SetRunning(true);
  Answered(*stopped, 5000000, 1500, 0);
  EXPECT_DOUBLE_EQ(stopped->GetPacketFigures().perSecond.sent, 300);
  // ∆ of a group the model knows stopped is none before its answer says so;
  // of one it knows started again, the rate it had until the answer.
  EXPECT_DOUBLE_EQ(LastSecond(stopped->GetPacketFigures(), true).sent, 300);
  EXPECT_DOUBLE_EQ(LastSecond(stopped->GetPacketFigures(), false).sent, 0);
  stopped->SetRunning(false);
  Answered(*stopped, 5000000, 1500, 0);
  clock.Advance(1000);
  stopped->SetRunning(true);
  EXPECT_DOUBLE_EQ(stopped->GetPacketFigures().perSecond.sent, 0);
  EXPECT_DOUBLE_EQ(LastSecond(stopped->GetPacketFigures(), true).sent, 300);
}

// One answer as the group takes it in: when it came, the counting time, the
// packets sent, and whether the group ran.
PacketAnswer At(uint64_t receivedAt, uint64_t elapsedUs, uint64_t sent, bool running) {
  PacketAnswer answer = Answer(receivedAt, sent, 0, elapsedUs);
  answer.running = running;
  return answer;
}

// A group brought to the moment of a sum: a running one counts on at its
// own rate since its last answer, a stopped one stands, one started since
// its last answer (which the service reset) counts from its start at the
// rate it had.
TEST(GroupPacketFigures, BroughtToTheMomentOfTheSum) {
  struct Case {
    const char* what;
    PacketAnswer last;
    uint64_t startedAt;
    bool running;
    uint64_t heldElapsedUs, momentUs;
    uint64_t elapsedUs;  // at the moment
    double scale;
  };
  const PacketAnswer ran = At(20000000, 8000000, 2000, true);
  const Case cases[] = {
      {"running, 2 s after its answer", ran, 1000000, true, 8000000, 22000000, 10000000, 1.25},
      {"running, at its answer", ran, 1000000, true, 8000000, 20000000, 8000000, 1},
      {"a sum begun before the answer came", ran, 1000000, true, 8000000, 19999000, 8000000, 1},
      {"stopped since its answer", ran, 1000000, false, 8000000, 22000000, 8000000, 1},
      {"stopped at its answer", At(20000000, 8000000, 2000, false), 1000000, false, 8000000, 22000000, 8000000, 1},
      {"started since, its answer stopped", At(20000000, 8000000, 2000, false), 21500000, true, 8000000, 22000000,
       500000, 0.0625},
      {"stopped and started since a running answer", ran, 21000000, true, 8000000, 22000000, 1000000, 0.125},
      {"started since, its sets reset", ran, 21000000, true, 0, 22000000, 1000000, 0},
      {"sets reset since its answer", ran, 1000000, true, 0, 22000000, 0, 1},
      {"no answer yet", PacketAnswer(), 1000000, true, 3000000, 22000000, 3000000, 1},
      {"no counting time yet", At(20000000, 0, 0, true), 1000000, true, 0, 20500000, 500000, 1},
  };
  for (const Case& c : cases) {
    PacketFigures figures;
    figures.last = c.last;
    figures.startedAt = c.startedAt;
    const CountingAtMoment at = BringToMoment(c.heldElapsedUs, figures, c.running, c.momentUs);
    EXPECT_EQ(at.elapsedUs, c.elapsedUs) << c.what;
    EXPECT_DOUBLE_EQ(at.scale, c.scale) << c.what;
  }
  // A counting time near the end of 64 bits stops there.
  PacketFigures late;
  late.last = At(1000, UINT64_MAX - 10, 1, true);
  EXPECT_EQ(BringToMoment(UINT64_MAX - 10, late, true, 2000).elapsedUs, UINT64_MAX);
}

// A group's start is noted as the model hears of it, not a repeated mark.
TEST(GroupPacketFigures, AStartIsNotedWhenItHappens) {
  HeldStatisticsClock clock;
  KRTRef<KRTUnitGroup> group = RunningGroup();
  const uint64_t started = group->GetPacketFigures().startedAt;
  EXPECT_EQ(started, clock.Now());
  clock.Advance(1000000);
  group->SetRunning(true);
  EXPECT_EQ(group->GetPacketFigures().startedAt, started);
  group->SetRunning(false);
  clock.Advance(1000000);
  group->SetRunning(true);
  EXPECT_EQ(group->GetPacketFigures().startedAt, started + 2000000);
}

// The next group made from this one starts without answers of its own.
TEST(GroupPacketFigures, NextGroupHasNoneOfTheAnswers) {
  KRTRef<KRTUnitGroup> group = RunningGroup();
  Answered(*group, 4000000, 1000, 0);
  Answered(*group, 5000000, 1250, 0);
  auto next = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(group.get()));
  EXPECT_EQ(next->GetPacketFigures().last.receivedAt, 0u);
  EXPECT_DOUBLE_EQ(next->GetPacketFigures().perSecond.sent, 0);
}

}  // namespace
}  // namespace packet_rates_test
