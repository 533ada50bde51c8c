// The statistics report file's text.
#include <gtest/gtest.h>

#include <string>

#include "model/KRTStats.h"
#include "support/PanelTestKit.h"
#include "panel/StatisticsReport.h"
#include "panel/SummarizedStatistics.h"

namespace {

void AddToSummer(StatisticsSummer& summer, const KRTUnitGroup& group) {
  summer.AddGroup(group.GetKind(), group.GetUnitCount(), *group.GetStats(), *group.GetNTPStats(),
                  *group.GetPTPStats());
}

TEST(StatisticsReport, GoldenText) {
  // An NTP group of 10 units and a PTP group of 4: the NTP section counts the
  // first alone, both PTP sections the second alone, with PTP rates per PTP
  // unit; address resolution and miscellaneous count both.
  KRTRef<KRTUnitGroup> ntp = NewGroup(1);
  ntp->GetStats()->SetElapsed(90061000000ull);
  ntp->GetStats()->SetRequestsSent(20);
  ntp->GetStats()->SetResponsesReceived(18);
  ntp->GetNTPStats()->SetElapsed(90061000000ull);
  ntp->GetNTPStats()->SetRequestsSent(180122);
  ntp->GetNTPStats()->SetResponsesReceived(90061);
  ntp->GetPTPStats()->SetAnnouncesSent(999);  // not a PTP group: not summed

  KRTRef<KRTUnitGroup> ptp = NewGroup(2);
  ptp->SetKind(kKRTKindPTP);
  while (ptp->GetUnitCount() > 4) ptp->RemoveUnitAt(0);
  ptp->GetStats()->SetElapsed(10000000);
  ptp->GetStats()->SetRequestsSent(4);
  ptp->GetStats()->SetSimulatedFailures(3);
  ptp->GetNTPStats()->SetRequestsSent(999);  // not an NTP group: not summed
  ptp->GetPTPStats()->SetElapsed(100000000);
  ptp->GetPTPStats()->SetAnnouncesSent(800);
  ptp->GetPTPStats()->SetRequestsSent(400);
  ptp->GetPTPStats()->SetResponsesReceived(100);
  ptp->GetPTPStats()->SetTransmissionRequestsSent(7);

  StatisticsSummer summer;
  AddToSummer(summer, *ntp);
  AddToSummer(summer, *ptp);
  std::vector<uint8_t> golden = ReadFixture("statistics_report.txt");
  EXPECT_EQ(FormatStatisticsReport(summer), std::string(golden.begin(), golden.end()));
}

TEST(StatisticsReport, RuntimeLine) {
  EXPECT_EQ(SimulationRuntimeLine(90061000000ull), "Simulation Runtime: 25:01:01\n");
  EXPECT_EQ(SimulationRuntimeLine(999999), "Simulation Runtime: 00:00:00\n");
  EXPECT_EQ(SimulationRuntimeLine(360000000000ull), "Simulation Runtime: 100:00:00\n");
  // Nothing summed: every section with zeros and a zero runtime.
  std::string empty = FormatStatisticsReport(StatisticsSummer());
  EXPECT_EQ(empty.rfind("Simulation Runtime: 00:00:00\n"), empty.size() - 29);
}

}  // namespace
