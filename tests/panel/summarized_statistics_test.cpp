#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "panel/SummarizedStatistics.h"
#include "support/CountingService.h"
#include "support/StatisticsClockTestAccess.h"

namespace summarized_statistics_test {
namespace {

// Value index of a row by section title and label.
int Index(const char* section, const char* label) {
  for (const SummarySection& s : kSummarySections) {
    if (std::string(s.title) != section) continue;
    for (int i = s.firstRow; i < s.firstRow + s.rowCount; ++i)
      if (std::string(kSummaryRows[i].label) == label) return i;
  }
  ADD_FAILURE() << section << " " << label;
  return 0;
}

struct Group {
  int32_t kind;
  uint32_t units;
  KRTRef<KRTStats> ar = KRTRef<KRTStats>::Adopt(new KRTStats);
  KRTRef<KRTStats> ntp = KRTRef<KRTStats>::Adopt(new KRTStats);
  KRTRef<KRTStats> ptp = KRTRef<KRTStats>::Adopt(new KRTStats);

  Group(int32_t kind, uint32_t units, uint64_t elapsedSeconds) : kind(kind), units(units) {
    ar->SetElapsed(elapsedSeconds * 1000000);
  }
};

std::vector<std::string> Sum(const std::vector<Group*>& groups) {
  StatisticsSummer summer;
  for (Group* g : groups) summer.AddGroup(g->kind, g->units, *g->ar, *g->ntp, *g->ptp);
  return summer.ValueTexts();
}

TEST(SummarizedStatistics, RowsAndSectionsCoverTheBlockOnce) {
  int next = 0;
  for (const SummarySection& s : kSummarySections) {
    EXPECT_EQ(s.firstRow, next) << s.title;
    next += s.rowCount;
  }
  EXPECT_EQ(next, kSummaryValueCount);
  EXPECT_EQ(Index("NTP:", "Requests sent:"), 6);
  EXPECT_EQ(Index("PTP:", "Managements received:"), 26);
  EXPECT_EQ(Index("Miscellaneous:", "Failed Integrity Checks:"), 40);
}

TEST(SummarizedStatistics, NothingSummedShowsZeros) {
  const std::vector<std::string> values = Sum({});
  ASSERT_EQ(values.size(), size_t(kSummaryValueCount));
  for (int i = 0; i < kSummaryValueCount; ++i) {
    const std::string& v = values[i];
    EXPECT_TRUE(v == "0" || v == "0 (0.00/sec)" || v == "0 (0.00%)") << kSummaryRows[i].label << ": " << v;
  }
  EXPECT_EQ(values[Index("NTP:", "Requests sent:")], "0 (0.00/sec)");
  EXPECT_EQ(values[Index("NTP:", "Responses received:")], "0 (0.00%)");
  EXPECT_EQ(values[Index("PTP Unicast:", "Transmission Requests sent:")], "0");
}

TEST(SummarizedStatistics, RatesAndPercentages) {
  Group ntp(0, 100, 60);
  ntp.ntp->SetRequestsSent(1500);
  ntp.ntp->SetResponsesReceived(1470);
  ntp.ntp->SetRequestsTimedOut(30);
  ntp.ntp->SetRequestsReceived(7);
  ntp.ntp->SetResponsesSent(14);  // above its base: not bounded
  ntp.ar->SetRequestsSent(5);
  ntp.ar->SetSimulatedFailures(3);
  const std::vector<std::string> v = Sum({&ntp});
  EXPECT_EQ(v[Index("NTP:", "Requests sent:")], "1500 (25.00/sec)");
  EXPECT_EQ(v[Index("NTP:", "Responses received:")], "1470 (98.00%)");
  EXPECT_EQ(v[Index("NTP:", "Requests timed out:")], "30 (2.00%)");
  EXPECT_EQ(v[Index("NTP:", "Requests received:")], "7 (0.12/sec)");
  EXPECT_EQ(v[Index("NTP:", "Responses sent:")], "14 (200.00%)");
  EXPECT_EQ(v[Index("MAC Resolution (ARP/NDP):", "Requests sent:")], "5");
  EXPECT_EQ(v[Index("Miscellaneous:", "Simulated Failures:")], "3");
  // The NTP group's PTP statistics are not summed.
  ntp.ptp->SetAnnouncesSent(99);
  EXPECT_EQ(Sum({&ntp})[Index("PTP:", "Announces sent:")], "0 (0.00/sec)");
}

TEST(SummarizedStatistics, PtpRatesArePerUnit) {
  Group small(1, 10, 100);
  Group large(1, 30, 100);
  small.ptp->SetAnnouncesSent(10000);
  large.ptp->SetAnnouncesSent(30000);
  large.ptp->SetRequestsSent(200);
  large.ptp->SetResponsesReceived(150);
  small.ptp->SetTransmissionCancelsReceived(4);
  const std::vector<std::string> v = Sum({&small, &large});
  // 40000 / 40 units / 100 s.
  EXPECT_EQ(v[Index("PTP:", "Announces sent:")], "40000 (10.00/sec)");
  EXPECT_EQ(v[Index("PTP:", "(P)Delay Requests sent:")], "200 (0.05/sec)");
  EXPECT_EQ(v[Index("PTP:", "(P)Delay Responses received:")], "150 (75.00%)");
  EXPECT_EQ(v[Index("PTP Unicast:", "Transmission Cancels received:")], "4");
  // Without a runtime yet every rate is 0.
  Group fresh(1, 10, 0);
  fresh.ptp->SetSyncsSent(500);
  EXPECT_EQ(Sum({&fresh})[Index("PTP:", "Syncs sent:")], "500 (0.00/sec)");
}

// The groups' answers come at moments of their own: each is brought to the
// summer's moment at its own rate since its answer, and the rate is the
// counters at the moment over the longest counting time then.
TEST(SummarizedStatistics, RatesAreOfTheGroupsBroughtToOneMoment) {
  // Three NTP groups at 250 requests a second, counting for 18 s at the
  // moment; their last answers came 0, 1 and 5 s before it, as over a
  // service of thousands of groups asked in turn.
  Group fresh(0, 10, 18), older(0, 10, 17), oldest(0, 10, 13);
  const uint64_t moment = 100000000;
  StatisticsSummer summer(moment);
  for (Group* g : {&fresh, &older, &oldest}) {
    const uint64_t elapsed = g->ar->GetElapsed();
    g->ntp->SetRequestsSent(250 * elapsed / 1000000);
    PacketFigures figures;
    figures.last.receivedAt = moment - (18000000 - elapsed);
    figures.last.elapsedUs = elapsed;
    summer.AddGroup(g->kind, g->units, *g->ar, *g->ntp, *g->ptp, BringToMoment(elapsed, figures, true, moment));
  }
  // The counts are those the groups hold; the rate is 3 x 250.
  EXPECT_EQ(summer.ValueTexts()[Index("NTP:", "Requests sent:")], "12000 (750.00/sec)");
  EXPECT_EQ(summer.Runtime(), 18000000u);  // the report's, as the groups hold it
  // Summed as they stand, the same groups would be a second and more behind.
  StatisticsSummer asHeld(moment);
  for (Group* g : {&fresh, &older, &oldest}) asHeld.AddGroup(g->kind, g->units, *g->ar, *g->ntp, *g->ptp);
  EXPECT_EQ(asHeld.ValueTexts()[Index("NTP:", "Requests sent:")], "12000 (666.67/sec)");
  // Started at other times: their summed counters over the longest time.
  Group early(1, 10, 100), late(1, 30, 40);
  early.ptp->SetAnnouncesSent(10000);
  late.ptp->SetAnnouncesSent(30000);
  // 40,000 / 40 units / 100 s.
  EXPECT_EQ(Sum({&early, &late})[Index("PTP:", "Announces sent:")], "40000 (10.00/sec)");
}

// The page's rates through a lab engineer's day (groups stopped before the
// login, started again, added, deleted): at every tick from a second after
// each change, the service's answers as the summary's arithmetic takes them
// at one moment, the summed counts over the longest counting time.
TEST(SummarizedStatistics, RatesAreTheServicesArithmeticAtOneMoment) {
  const auto rate = [](const std::string& text) { return std::stod(text.substr(text.find('(') + 1)); };
  const auto off = [](double value, double truth) { return std::fabs(value - truth) * 100 / truth; };
  for (const ServiceChangeCase& c : ServiceChangeCases()) {
    SCOPED_TRACE(c.what);
    HeldStatisticsClock clock;
    size_t checked = 0;
    double worst = 0;
    RunServiceChangeCase(c, [&](CountingService& service, bool counts) {
      if (!counts) return;
      StatisticsSummer summer;
      for (const KRTRef<KRTUnitGroup>& group : service.Groups()) summer.AddGroup(*group);
      const std::vector<std::string> texts = summer.ValueTexts();
      ++checked;
      worst = std::max({worst, off(rate(texts[size_t(Index("NTP:", "Requests sent:"))]), service.AverageSent()),
                        off(rate(texts[size_t(Index("NTP:", "Requests received:"))]), service.AverageReceived())});
    });
    EXPECT_GE(checked, 8u);
    EXPECT_LE(worst, c.tolerancePercent);
  }
}

TEST(SummarizedStatistics, AuthenticationCombinesNtpAndPtp) {
  Group ntp(0, 1, 1);
  Group ptp(1, 1, 1);
  Group other(5, 1, 1);  // neither kind: only its address resolution counts
  ntp.ntp->SetSuccessfulAuthentications(30);
  ntp.ntp->SetUnknownKeyUsage(5);
  ptp.ptp->SetSuccessfulAuthentications(10);
  ptp.ptp->SetUnknownKeyUsage(5);
  other.ntp->SetWrongKeyUsage(1000);
  other.ptp->SetWrongKeyUsage(1000);
  other.ar->SetSimulatedRecoveries(2);
  std::vector<std::string> v = Sum({&ntp, &ptp, &other});
  EXPECT_EQ(v[Index("Miscellaneous:", "Successful Authentications:")], "40 (80.00%)");
  EXPECT_EQ(v[Index("Miscellaneous:", "Unknown Key Usage:")], "10 (20.00%)");
  EXPECT_EQ(v[Index("Miscellaneous:", "Wrong Key Usage:")], "0 (0.00%)");
  EXPECT_EQ(v[Index("Miscellaneous:", "Failed Integrity Checks:")], "0 (0.00%)");
  EXPECT_EQ(v[Index("Miscellaneous:", "Simulated Recoveries:")], "2");
  // Only NTP groups: the rows show the NTP counters alone.
  v = Sum({&ntp});
  EXPECT_EQ(v[Index("Miscellaneous:", "Successful Authentications:")], "30 (85.71%)");
  EXPECT_EQ(v[Index("PTP:", "Announces received:")], "0 (0.00/sec)");
}

TEST(SummarizedStatistics, Title) {
  const std::string name = "Lab A";
  struct Case {
    bool servicePage;
    int selected;
    const std::string* summed;
    const char* title;  // null: left as it was
  } cases[] = {
      {true, 0, nullptr, "Summarized Statistics"},
      {false, 0, nullptr, "Summarized Statistics"},
      {true, 1, &name, "Lab A Statistics"},
      {true, 2, &name, "Summarized Statistics"},
      {true, 2, nullptr, "Summarized Statistics"},
      {true, 1, nullptr, nullptr},  // the one selected row has no group
      {false, 1, nullptr, nullptr},
      {false, 3, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto title = SummaryTitle(c.servicePage, c.selected, c.summed);
    if (c.title == nullptr)
      EXPECT_FALSE(title.has_value()) << c.servicePage << " " << c.selected;
    else
      EXPECT_EQ(title.value_or("(none)"), c.title) << c.servicePage << " " << c.selected;
  }
}

}  // namespace
}  // namespace summarized_statistics_test
