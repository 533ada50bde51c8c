// A group's packets and its rates from one statistics answer to the next,
// kept with the group.
#include <gtest/gtest.h>

#include <cstdint>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/PacketRates.h"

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
  KRTRef<KRTUnitGroup> group = RunningGroup();
  Answered(*group, 4000000, 1000, 0);
  Answered(*group, 5000000, 1250, 0);
  ASSERT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 250);
  group->SetRunning(false);
  Answered(*group, 5000000, 1250, 0);  // its time and counters stand
  EXPECT_DOUBLE_EQ(group->GetPacketFigures().perSecond.sent, 0);
  // A group stopped at its first answer sends nothing, whatever it sent
  // before.
  KRTRef<KRTUnitGroup> stopped = RunningGroup();
  stopped->SetRunning(false);
  Answered(*stopped, 4000000, 1000, 0);
  EXPECT_DOUBLE_EQ(stopped->GetPacketFigures().perSecond.sent, 0);
}

// One answer as the group takes it in: when it came, the counting time, the
// packets sent, and whether the group ran.
PacketAnswer At(uint64_t receivedAt, uint64_t elapsedUs, uint64_t sent, bool running) {
  PacketAnswer answer = Answer(receivedAt, sent, 0, elapsedUs);
  answer.running = running;
  return answer;
}

// The running time the totals are averaged over: the counting time while
// the group runs; while it stands stopped, the running time goes on by the
// time between its answers (however the counting time stood at its stop);
// a start or a reset takes the counting time again.
TEST(GroupPacketFigures, RunningTimeGoesOnWhileTheGroupStandsStopped) {
  struct Step {
    PacketAnswer answer;
    uint64_t runningUs;
  };
  const Step steps[] = {
      {At(1000000, 9000000, 900, true), 9000000},
      {At(2000000, 9500000, 950, false), 10000000},  // stopped at 9.5 s of its counting
      {At(3000000, 9500000, 950, false), 11000000},
      {At(5500000, 9500000, 950, false), 13500000},   // an answer late
      {At(6500000, 15000000, 1000, true), 15000000},  // started again: the counting time
      {At(7500000, 1000000, 10, false), 1000000},     // reset, then stopped
      {At(8500000, 1000000, 10, false), 2000000},
  };
  PacketFigures figures;
  for (const Step& step : steps) {
    figures.Note(step.answer);
    EXPECT_EQ(figures.runningUs, step.runningUs) << step.answer.receivedAt;
  }
  // A stopped group's average falls as the running time grows; sets
  // written since the last answer with a longer counting time count that.
  EXPECT_EQ(AveragingTime(0, figures), 2000000u);
  EXPECT_EQ(AveragingTime(3000000, figures), 3000000u);
  EXPECT_EQ(AveragingTime(0, PacketFigures()), 0u);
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
