// The summary window's sums and figures without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "support/CountingService.h"
#include "support/StatisticsClockTestAccess.h"
#include "views/SummaryFigures.h"

namespace summary_figures_test {
namespace {

// Totals whose averages and rates per second are given as they are summed.
SummaryTotals Totals(double sentAverage, double receivedAverage, uint64_t runtimeUs, uint64_t units = 0) {
  SummaryTotals totals;
  totals.units = units;
  totals.average = {sentAverage, receivedAverage};
  totals.runtimeUs = runtimeUs;
  return totals;
}

TEST(SummaryFigures, FirstRedraw) {
  SummaryFigures figures;
  const auto texts = figures.Update(Totals(450, 199.5, 2000000, 100));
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

// After a login the groups of a large service get their first answers over
// seconds: the window waits for them instead of drawing a part of them, from
// its opening on, but not for a group whose first answer does not come.
TEST(SummaryFigures, WaitsWhileFirstAnswersAreComing) {
  // Sums of `groups` of which `answered` have had an answer, taken at
  // `seconds` on the clock, the runtime a second ahead.
  const auto totals = [](double seconds, uint64_t answered, uint64_t groups) {
    SummaryTotals sums = Totals(0, 0, uint64_t(seconds * 1e6) + 1000000);
    sums.momentUs = uint64_t(seconds * 1e6);
    sums.answered = answered;
    sums.groups = groups;
    return sums;
  };
  SummaryFigures figures;
  EXPECT_FALSE(figures.Update(totals(20, 250, 5000)));  // opened as they come
  EXPECT_FALSE(figures.Update(totals(21, 1250, 5000)));
  EXPECT_FALSE(figures.Update(totals(22.5, 1250, 5000)));  // the same sums again
  EXPECT_FALSE(figures.Update(totals(23, 4000, 5000)));
  EXPECT_TRUE(figures.Update(totals(23.25, 5000, 5000)));
  // A group added has its first answer in its turn, once the requests of
  // the 5,000 have gone round: up to a little over six seconds.
  EXPECT_FALSE(figures.Update(totals(25, 5000, 5001)));
  EXPECT_FALSE(figures.Update(totals(30.75, 5000, 5001)));
  EXPECT_TRUE(figures.Update(totals(31, 5001, 5001)));
  // First answers that stop coming before every group has had one: drawn
  // once none has come for a round.
  EXPECT_FALSE(figures.Update(totals(32, 5002, 5010)));
  EXPECT_FALSE(figures.Update(totals(37.75, 5002, 5010)));
  EXPECT_TRUE(figures.Update(totals(38.25, 5002, 5010)));
  // A window opened late draws what it finds at once; one opened before a
  // group's first answer waits for it, here a second and a little more.
  SummaryFigures late;
  EXPECT_TRUE(late.Update(totals(30, 6, 6)));
  SummaryFigures early;
  EXPECT_FALSE(early.Update(totals(30, 5, 6)));
  EXPECT_FALSE(early.Update(totals(30.75, 5, 6)));
  EXPECT_TRUE(early.Update(totals(31.25, 5, 6)));
  // 5,000 groups asked at 970 a second, and a second for the answer.
  EXPECT_EQ(SummaryFigures::FirstAnswersWaitUs(5000), 6154639u);
  // The requests leave at 970 a second, not at the most of 1,000: a round
  // over 1,000 groups takes 1000/970 s, and the window waits for it.
  SummaryFigures thousand;
  EXPECT_FALSE(thousand.Update(totals(40, 10, 1000)));
  EXPECT_FALSE(thousand.Update(totals(42.02, 10, 1000)));
  EXPECT_TRUE(thousand.Update(totals(42.04, 10, 1000)));
}

TEST(SummaryFigures, RedrawsAlsoWhenTheRuntimeGoesBack) {
  SummaryFigures figures;
  ASSERT_TRUE(figures.Update(Totals(10, 10, 9000000)));
  EXPECT_TRUE(figures.Update(Totals(1, 1, 1000000)));
}

// A group's average as the window rounds and shows it.
TEST(SummaryFigures, AverageRoundsAndSaturates) {
  const auto figure = [](uint64_t total, uint64_t elapsedUs) {
    return PerSecondFigure(CountPerSecond(total, elapsedUs));
  };
  EXPECT_EQ(figure(3, 2000000), 2u);  // 1.5 packets per second
  EXPECT_EQ(figure(5, 4000000), 1u);  // 1.25
  EXPECT_EQ(figure(0, 1000000), 0u);
  EXPECT_EQ(figure(42, 0), 0u);  // no counting time, no average
  EXPECT_EQ(figure(UINT64_MAX, 1), UINT64_MAX);
  EXPECT_EQ(figure(UINT64_MAX / 2, 1), UINT64_MAX);
  EXPECT_EQ(figure(uint64_t(1) << 62, 1000000), uint64_t(1) << 62);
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
  running->GetNTPStats()->SetRequestsSent(300);
  stopped->GetNTPStats()->SetRequestsSent(70);
  stopped->GetPTPStats()->SetSyncsReceived(35);
  const SummaryTotals totals = SumGroupStatistics({running, stopped});
  EXPECT_EQ(totals.units, 100u);
  EXPECT_EQ(totals.runtimeUs, 7000000u);  // the longest
  // The summed totals over the longest counting time.
  EXPECT_DOUBLE_EQ(totals.average.sent, 370.0 / 7);
  EXPECT_DOUBLE_EQ(totals.average.received, 5);
  EXPECT_EQ(SumGroupStatistics({stopped}).units, 0u);
  // A group that never counted time adds its totals; while none has, the
  // averages are the totals.
  KRTRef<KRTUnitGroup> fresh = Group(3, 10, false);
  fresh->GetNTPStats()->SetRequestsSent(42);
  EXPECT_DOUBLE_EQ(SumGroupStatistics({running, stopped, fresh}).average.sent, 412.0 / 7);
  EXPECT_DOUBLE_EQ(SumGroupStatistics({fresh}).average.sent, 42);
}

// A group's answer, as the dispatcher writes it at `atUs` on the held clock
// past `clock`'s start, which is when its counting began: its counters at
// fixed rates over that counting time.
void Answer(HeldStatisticsClock& clock, uint64_t startUs, KRTUnitGroup& group, uint64_t atUs, uint64_t sentPerSecond,
            uint64_t receivedPerSecond, uint64_t countingFromUs = 0) {
  clock.Advance(startUs + atUs - clock.Now());
  const uint64_t elapsed = atUs - countingFromUs;
  KRTLock hold(&group);
  group.GetStats()->SetElapsed(elapsed);
  group.GetNTPStats()->SetRequestsSent(sentPerSecond * elapsed / 1000000);
  group.GetNTPStats()->SetResponsesReceived(receivedPerSecond * elapsed / 1000000);
  group.NoteStatisticsReceived();
}

// A service's groups answered in turn: at any tick some groups have their
// new answer and others their old one. Both figures of a second hold still
// and true.
TEST(SummarySums, SteadyWhileTheAnswersComeSpread) {
  HeldStatisticsClock clock;
  const uint64_t start = clock.Now();
  constexpr int kGroups = 4;
  constexpr uint64_t kSentPerSecond = 255000, kReceivedPerSecond = 650000;
  std::vector<KRTRef<KRTUnitGroup>> groups;
  for (uint32_t id = 1; id <= kGroups; ++id) groups.push_back(Group(id, 1000, true));
  SummaryFigures figures;
  std::vector<std::string> shown;
  for (uint64_t second = 1; second <= 8; ++second) {
    // Each round in another order: group g at ((g + second) % 4) / 4 of it,
    // so that a redraw finds other groups fresh each time.
    for (int slot = 0; slot < kGroups; ++slot) {
      const int g = int((uint64_t(slot) + kGroups * 8 - second) % kGroups);
      Answer(clock, start, *groups[size_t(g)], second * 1000000 + uint64_t(slot) * 250000, kSentPerSecond,
             kReceivedPerSecond);
      // A tick after each answer: the groups' answers are of other moments.
      const auto texts = figures.Update(SumGroupStatistics(groups));
      if (texts && second > 2)
        shown.push_back((*texts)[kSummarySentLastSecond] + "/" + (*texts)[kSummaryReceivedLastSecond] + " " +
                        (*texts)[kSummarySentAverage] + "/" + (*texts)[kSummaryReceivedAverage]);
    }
  }
  ASSERT_GE(shown.size(), 5u);
  for (const std::string& text : shown) EXPECT_EQ(text, "1020000/2600000 1020000/2600000");
}

// The rates live with the groups: a window opened late, or a sum made by
// another pass, shows at once what one open all along shows.
TEST(SummarySums, LateSumShowsTheRatesAtOnce) {
  HeldStatisticsClock clock;
  const uint64_t start = clock.Now();
  std::vector<KRTRef<KRTUnitGroup>> groups = {Group(1, 10, true), Group(2, 10, true)};
  for (uint64_t second = 1; second <= 3; ++second) {
    Answer(clock, start, *groups[0], second * 1000000, 100, 0);
    Answer(clock, start, *groups[1], second * 1000000 + 500000, 300, 0);
  }
  SummaryFigures opened;
  const auto texts = opened.Update(SumGroupStatistics(groups));
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "400");
  EXPECT_EQ((*texts)[kSummarySentAverage], "400");
  EXPECT_EQ((*texts)[kSummaryRuntime], "00:00:03");
  // A group counts from its first answer: a new group shows its last
  // second at once.
  groups.push_back(Group(3, 10, true));
  EXPECT_DOUBLE_EQ(SumGroupStatistics(groups).perSecond.sent, 400);
  Answer(clock, start, *groups[2], 4000000, 1000, 0, 3500000);
  EXPECT_DOUBLE_EQ(SumGroupStatistics(groups).perSecond.sent, 1400);
  Answer(clock, start, *groups[2], 5000000, 1000, 0, 3500000);
  const SummaryTotals totals = SumGroupStatistics(groups);
  EXPECT_DOUBLE_EQ(totals.perSecond.sent, 1400);
  // 500 + 1,500 + 1,500 over the longest 5 s of counting.
  EXPECT_DOUBLE_EQ(totals.average.sent, 700);
}

// The runtime moves on with the answers, not with the clock: a window whose
// groups answered a few milliseconds into their counting redraws when the
// next round of answers comes, with their rates, not a second on by the
// clock with those of a few packets.
TEST(SummarySums, TheRuntimeMovesOnWithTheAnswers) {
  HeldStatisticsClock clock;
  const uint64_t start = clock.Now();
  std::vector<KRTRef<KRTUnitGroup>> groups = {Group(1, 10, true), Group(2, 10, true)};
  for (const KRTRef<KRTUnitGroup>& group : groups) Answer(clock, start, *group, 8000, 255, 650);
  SummaryFigures figures;
  ASSERT_TRUE(figures.Update(SumGroupStatistics(groups)));
  clock.Advance(1000000);
  EXPECT_FALSE(figures.Update(SumGroupStatistics(groups)));
  for (const KRTRef<KRTUnitGroup>& group : groups) Answer(clock, start, *group, 1008000, 255, 650);
  const auto texts = figures.Update(SumGroupStatistics(groups));
  ASSERT_TRUE(texts);
  EXPECT_EQ((*texts)[kSummaryRuntime], "00:00:01");
  EXPECT_EQ((*texts)[kSummarySentLastSecond], "510");
  EXPECT_EQ((*texts)[kSummaryReceivedLastSecond], "1300");
}

double Figure(const SummaryTexts& texts, SummaryFigure figure) { return std::stod(texts[size_t(figure)]); }

double PercentOff(double value, double truth) { return truth == 0 ? value : std::fabs(value - truth) * 100 / truth; }

// Whatever the groups did before (stopped before the login, started again,
// added, deleted), the window's figures at every redraw from a second after
// each change are the service's answers as the summary's arithmetic takes
// them at one moment: Ø the summed totals over the longest counting time,
// ∆ the running groups' rates.
TEST(SummarySums, FiguresAreTheServicesArithmeticAtOneMoment) {
  for (const ServiceChangeCase& c : ServiceChangeCases()) {
    SCOPED_TRACE(c.what);
    HeldStatisticsClock clock;
    SummaryFigures figures;
    size_t checked = 0;
    double worst = 0;
    RunServiceChangeCase(c, [&](CountingService& service, bool counts) {
      const std::optional<SummaryTexts> texts = figures.Update(SumGroupStatistics(service.Groups()));
      if (!texts || !counts) return;
      ++checked;
      worst = std::max({worst, PercentOff(Figure(*texts, kSummarySentAverage), service.AverageSent()),
                        PercentOff(Figure(*texts, kSummaryReceivedAverage), service.AverageReceived()),
                        PercentOff(Figure(*texts, kSummarySentLastSecond), service.LastSecondSent()),
                        PercentOff(Figure(*texts, kSummaryReceivedLastSecond), service.LastSecondReceived())});
    });
    EXPECT_GE(checked, 8u);
    EXPECT_LE(worst, c.tolerancePercent);
  }
}

// A window opened while 5,000 groups give their first answers draws
// nothing until every group has one: never a part of the groups.
TEST(SummarySums, AWindowOpenedDuringTheLoginDrawsAllTheGroupsOrNothing) {
  HeldStatisticsClock clock;
  CountingService service(5000, 5000000, true);
  service.Pass(10000000);
  service.Login();
  SummaryFigures figures;
  std::optional<SummaryTexts> first;
  for (int tick = 0; tick < 40 && !first; ++tick) {
    service.Pass(250000);
    const SummaryTotals totals = SumGroupStatistics(service.Groups());
    first = figures.Update(totals);
    if (first) {
      EXPECT_EQ(totals.answered, totals.groups);
    }
  }
  ASSERT_TRUE(first);
  EXPECT_LE(PercentOff(Figure(*first, kSummarySentAverage), service.AverageSent()), 0.1);
  EXPECT_LE(PercentOff(Figure(*first, kSummaryReceivedLastSecond), service.LastSecondReceived()), 0.1);
}

}  // namespace
}  // namespace summary_figures_test
