// The summary window's sums and figures without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "views/SummaryFigures.h"

namespace {

SummaryTotals Totals(uint64_t sent, uint64_t received, uint64_t elapsedUs, uint64_t units = 0) {
  SummaryTotals totals;
  totals.units = units;
  totals.sent = sent;
  totals.received = received;
  totals.elapsedUs = elapsedUs;
  return totals;
}

TEST(SummaryFigures, FirstRedrawShowsNoLastSecondFigures) {
  SummaryFigures figures;
  const auto texts = figures.Update(Totals(900, 400, 2000000, 100));
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummaryUnits], "100");
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "0");
  EXPECT_EQ((*texts)[kSummaryReceivedLastSecond], "0");
  EXPECT_EQ((*texts)[kSummarySentAverage], "450");
  EXPECT_EQ((*texts)[kSummaryReceivedAverage], "200");
  EXPECT_EQ((*texts)[kSummaryRuntime], "00:00:02");
}

TEST(SummaryFigures, FirstRedrawAlsoAtRuntimeZero) {
  SummaryFigures figures;
  const auto texts = figures.Update(Totals(7, 3, 0));
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummarySentAverage], "7");  // no elapsed time: the total
  EXPECT_EQ((*texts)[kSummaryRuntime], "00:00:00");
  EXPECT_FALSE(figures.Update(Totals(7, 3, 999999)));
}

TEST(SummaryFigures, LastSecondIsTheSumOfTheGroupsRatesRounded) {
  SummaryFigures figures;
  SummaryTotals totals = Totals(900, 0, 1000000);
  totals.perSecond = {49.5, 0.49};
  figures.Update(totals);
  totals = Totals(950, 10, 2000000);
  totals.perSecond = {49.5, 0.49};
  const auto texts = figures.Update(totals);
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "50");
  EXPECT_EQ((*texts)[kSummaryReceivedLastSecond], "0");
}

TEST(SummaryFigures, NoRedrawWithinASecondEvenWhenUnitsChanged) {
  SummaryFigures figures;
  ASSERT_TRUE(figures.Update(Totals(10, 10, 5000000, 100)));
  EXPECT_FALSE(figures.Update(Totals(20, 20, 5999999, 0)));
  const auto texts = figures.Update(Totals(30, 30, 6000000, 0));
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummaryUnits], "0");
}

TEST(SummaryFigures, RedrawsAlsoWhenTheRuntimeGoesBack) {
  SummaryFigures figures;
  ASSERT_TRUE(figures.Update(Totals(10, 10, 9000000)));
  EXPECT_TRUE(figures.Update(Totals(1, 1, 1000000)));
}

TEST(SummaryFigures, AverageRoundsAndSaturates) {
  EXPECT_EQ(AverageFigure(3, 2000000), 2u);  // 1.5 packets per second
  EXPECT_EQ(AverageFigure(5, 4000000), 1u);  // 1.25
  EXPECT_EQ(AverageFigure(0, 1000000), 0u);
  EXPECT_EQ(AverageFigure(42, 0), 42u);
  EXPECT_EQ(AverageFigure(UINT64_MAX, 1), UINT64_MAX);
  EXPECT_EQ(AverageFigure(UINT64_MAX / 2, 1), UINT64_MAX);
  EXPECT_EQ(AverageFigure(uint64_t(1) << 62, 1000000), uint64_t(1) << 62);
}

TEST(SummaryFigures, PerSecondFigure) {
  EXPECT_EQ(PerSecondFigure(0), 0u);
  EXPECT_EQ(PerSecondFigure(-3), 0u);
  EXPECT_EQ(PerSecondFigure(1.5), 2u);
  EXPECT_EQ(PerSecondFigure(1020000.4), 1020000u);
  EXPECT_EQ(PerSecondFigure(1e30), UINT64_MAX);
}

TEST(SummaryFigures, Runtime) {
  EXPECT_EQ(SummaryRuntimeText(0), "00:00:00");
  EXPECT_EQ(SummaryRuntimeText(3725), "01:02:05");
  EXPECT_EQ(SummaryRuntimeText(360000), "100:00:00");
  EXPECT_EQ(SummaryRuntimeText(UINT32_MAX), "1193046:28:15");
}

KRTRef<KRTUnitGroup> Group(uint32_t id, uint32_t units, bool running) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 12, uint16_t(0x0200)));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 12)));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "t", 1, mac.get(), ip.get()));
  mac->Add(10);
  ip->Add(10);
  if (units > 10) group->AppendUnits(units - 10, mac.get(), ip.get(), nullptr, nullptr);
  group->SetRunning(running);
  return group;
}

TEST(SummarySums, UnitsOfRunningGroupsAndPacketsOfAll) {
  KRTRef<KRTUnitGroup> running = Group(1, 100, true);
  KRTRef<KRTUnitGroup> stopped = Group(2, 50, false);
  running->GetStats()->SetElapsed(3000000);
  stopped->GetStats()->SetElapsed(7000000);
  running->GetNTPStats()->SetRequestsSent(100);
  stopped->GetNTPStats()->SetRequestsSent(20);
  GroupRates rates;
  const SummaryTotals totals = SumGroupStatistics({running, stopped}, rates);
  EXPECT_EQ(totals.units, 100u);
  EXPECT_EQ(totals.sent, 120u);
  EXPECT_EQ(totals.elapsedUs, 7000000u);  // the longest
  EXPECT_EQ(SumGroupStatistics({stopped}, rates).units, 0u);
}

TEST(SummarySums, WhichCountersCount) {
  auto ar = KRTRef<KRTStats>::Adopt(new KRTStats);
  auto ntp = KRTRef<KRTStats>::Adopt(new KRTStats);
  auto ptp = KRTRef<KRTStats>::Adopt(new KRTStats);
  // Every counter of every set at 1: the totals count the counters taken.
  for (int counter = 0; counter < kKRTStatCount; ++counter)
    for (KRTStats* stats : {ar.get(), ntp.get(), ptp.get()}) stats->SetCounter(KRTStatsCounter(counter), 1);
  EXPECT_EQ(SummarySentTotal(*ar, *ntp, *ptp), 2u + 2u + 10u);
  EXPECT_EQ(SummaryReceivedTotal(*ar, *ntp, *ptp), 2u + 3u + 15u);
  // Unrelatable responses count for NTP, not for address resolution.
  ar->SetResponsesUnrelatable(1000);
  ntp->SetRequestsTimedOut(1000);
  ptp->SetSuccessfulAuthentications(1000);
  EXPECT_EQ(SummaryReceivedTotal(*ar, *ntp, *ptp), 20u);
  ntp->SetResponsesUnrelatable(5);
  EXPECT_EQ(SummaryReceivedTotal(*ar, *ntp, *ptp), 24u);
  ptp->SetTransmissionGrantsUnrelatable(11);
  EXPECT_EQ(SummaryReceivedTotal(*ar, *ntp, *ptp), 34u);
}

TEST(SummarySums, WrapSilently) {
  auto ar = KRTRef<KRTStats>::Adopt(new KRTStats);
  auto none = KRTRef<KRTStats>::Adopt(new KRTStats);
  ar->SetRequestsSent(UINT64_MAX);
  ar->SetResponsesSent(2);
  EXPECT_EQ(SummarySentTotal(*ar, *none, *none), 1u);
}

// One answer of a group: the time it came, its totals and counting time.
GroupAnswer Answer(uint64_t receivedAt, uint64_t sent, uint64_t received, uint64_t elapsedUs) {
  GroupAnswer answer;
  answer.receivedAt = receivedAt;
  answer.sent = sent;
  answer.received = received;
  answer.elapsedUs = elapsedUs;
  return answer;
}

TEST(GroupRates, BetweenTwoAnswers) {
  struct Case {
    const char* what;
    GroupAnswer earlier, later;
    double sent, received;
  };
  const Case cases[] = {
      {"a second of counting", Answer(1000000, 100, 50, 4000000), Answer(2000000, 355, 300, 5000000), 255, 250},
      // The service's time counts, not when the answers came: a late answer
      // and the next one, early, give the same rate.
      {"late answer", Answer(1000000, 100, 0, 4000000), Answer(2400000, 355, 0, 5000000), 255, 0},
      {"half a second", Answer(1000000, 100, 0, 4000000), Answer(1500000, 150, 0, 4500000), 100, 0},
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

// A service's groups answered in turn: at any tick some groups have their
// new answer and others their old one. The figure of a second holds still.
TEST(GroupRates, SteadyWhileTheAnswersComeSpread) {
  constexpr int kGroups = 4;
  constexpr uint64_t kSentPerSecond = 255000, kReceivedPerSecond = 650000;
  std::vector<KRTRef<KRTUnitGroup>> groups;
  for (uint32_t id = 1; id <= kGroups; ++id) groups.push_back(Group(id, 1000, true));
  // Group g answers at `atUs` of service time.
  const auto answer = [&](int g, uint64_t atUs) {
    KRTUnitGroup& group = *groups[size_t(g)];
    group.GetStats()->SetElapsed(atUs);
    group.GetNTPStats()->SetRequestsSent(kSentPerSecond * atUs / 1000000);
    group.GetNTPStats()->SetResponsesReceived(kReceivedPerSecond * atUs / 1000000);
    group.NoteStatisticsReceived();
  };
  GroupRates rates;
  SummaryFigures figures;
  std::vector<std::string> shown;
  for (uint64_t second = 1; second <= 8; ++second) {
    // Each round in another order: group g at ((g + second) % 4) / 4 of it,
    // so that a redraw finds other groups fresh each time.
    for (int slot = 0; slot < kGroups; ++slot) {
      const int g = int((uint64_t(slot) + kGroups * 8 - second) % kGroups);
      answer(g, second * 1000000 + uint64_t(slot) * 250000);
      // A tick after each answer: the sums hold a mix of old and new.
      const auto texts = figures.Update(SumGroupStatistics(groups, rates));
      if (texts && second > 2)
        shown.push_back((*texts)[kSummarySentLastSecond] + "/" + (*texts)[kSummaryReceivedLastSecond]);
    }
  }
  ASSERT_GE(shown.size(), 5u);
  for (const std::string& text : shown) EXPECT_EQ(text, "1020000/2600000");
}

TEST(GroupRates, SameAnswerReadAgainKeepsItsRateAndGoneGroupsAreForgotten) {
  KRTRef<KRTUnitGroup> group = Group(1, 10, true);
  GroupRates rates;
  EXPECT_DOUBLE_EQ(rates.Note(*group, Answer(1000000, 10, 0, 1000000)).sent, 0);  // one answer: no rate yet
  EXPECT_DOUBLE_EQ(rates.Note(*group, Answer(2000000, 30, 0, 2000000)).sent, 20);
  EXPECT_DOUBLE_EQ(rates.Note(*group, Answer(2000000, 30, 0, 2000000)).sent, 20);  // read again on a tick
  EXPECT_DOUBLE_EQ(rates.Note(*group, Answer(0, 99, 0, 9000000)).sent, 20);        // read mixed
  rates.EndPass();
  rates.EndPass();                                                                // a pass without the group
  EXPECT_DOUBLE_EQ(rates.Note(*group, Answer(3000000, 60, 0, 3000000)).sent, 0);  // seen as new
}

}  // namespace
