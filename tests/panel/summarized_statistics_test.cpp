#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "panel/SummarizedStatistics.h"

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

// The groups' answers come at moments of their own: each group's counters
// go with its own elapsed time. The runtime is the longest.
TEST(SummarizedStatistics, RatesAreEachGroupsOwnSummed) {
  // Three NTP groups at 250 requests a second; the last answers came 1 and
  // 5 s apart, as over a service of thousands of groups asked in turn.
  Group fresh(0, 10, 18), older(0, 10, 17), oldest(0, 10, 13);
  for (Group* g : {&fresh, &older, &oldest}) g->ntp->SetRequestsSent(250 * g->ar->GetElapsed() / 1000000);
  StatisticsSummer summer;
  for (Group* g : {&fresh, &older, &oldest}) summer.AddGroup(g->kind, g->units, *g->ar, *g->ntp, *g->ptp);
  EXPECT_EQ(summer.ValueTexts()[Index("NTP:", "Requests sent:")], "12000 (750.00/sec)");
  EXPECT_EQ(summer.Runtime(), 18000000u);
  // Started at other times: each over its own runtime.
  Group early(1, 10, 100), late(1, 30, 40);
  early.ptp->SetAnnouncesSent(10000);
  late.ptp->SetAnnouncesSent(30000);
  // (100/s + 750/s) / 40 units.
  EXPECT_EQ(Sum({&early, &late})[Index("PTP:", "Announces sent:")], "40000 (21.25/sec)");
}

// Half the groups stopped at 10 s of their counting, 22 s ago: their totals
// are over the running time, which went on while they stood (their answers
// kept coming), not over their counting time, which stood with them.
TEST(SummarizedStatistics, AStoppedGroupsTotalIsOverTheRunningTime) {
  Group running(0, 1, 32), stopped(0, 1, 10);
  running.ntp->SetRequestsSent(32 * 1000);
  stopped.ntp->SetRequestsSent(10 * 1000);
  PacketFigures stood;
  for (uint64_t second = 10; second <= 32; ++second) {
    PacketAnswer answer;
    answer.receivedAt = second * 1000000;
    answer.elapsedUs = 10000000;
    answer.sent = 10 * 1000;
    answer.running = second == 10;
    stood.Note(answer);
  }
  StatisticsSummer summer;
  summer.AddGroup(running.kind, running.units, *running.ar, *running.ntp, *running.ptp);
  summer.AddGroup(stopped.kind, stopped.units, *stopped.ar, *stopped.ntp, *stopped.ptp, stood);
  // 42,000 over 32 s.
  EXPECT_EQ(summer.ValueTexts()[Index("NTP:", "Requests sent:")], "42000 (1312.50/sec)");
  EXPECT_EQ(summer.Runtime(), 32000000u);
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
