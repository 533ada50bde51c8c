// The summary window's sums and figures without a display.
#include <gtest/gtest.h>

#include <cstdint>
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

TEST(SummaryFigures, LastSecondAcrossAReset) {
  SummaryFigures figures;
  ASSERT_TRUE(figures.Update(Totals(900, 0, 1000000)));
  auto texts = figures.Update(Totals(950, 0, 2000000));
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "50");
  texts = figures.Update(Totals(950, 0, 3000000));
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "0");
  texts = figures.Update(Totals(40, 0, 4000000));  // counters reset
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "40");
}

TEST(SummaryFigures, NoRedrawWithinASecondEvenWhenUnitsChanged) {
  SummaryFigures figures;
  ASSERT_TRUE(figures.Update(Totals(10, 10, 5000000, 100)));
  EXPECT_FALSE(figures.Update(Totals(20, 20, 5999999, 0)));
  const auto texts = figures.Update(Totals(30, 30, 6000000, 0));
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummaryUnits], "0");
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "20");  // against the last redraw, not the skipped tick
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

TEST(SummaryFigures, LastSecondFigure) {
  EXPECT_EQ(LastSecondFigure(900, 0), 0u);
  EXPECT_EQ(LastSecondFigure(950, 900), 50u);
  EXPECT_EQ(LastSecondFigure(950, 950), 0u);
  EXPECT_EQ(LastSecondFigure(40, 950), 40u);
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
  const SummaryTotals totals = SumGroupStatistics({running, stopped});
  EXPECT_EQ(totals.units, 100u);
  EXPECT_EQ(totals.sent, 120u);
  EXPECT_EQ(totals.elapsedUs, 7000000u);  // the longest
  EXPECT_EQ(SumGroupStatistics({stopped}).units, 0u);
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

}  // namespace
