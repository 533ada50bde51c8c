#include "views/SummaryFigures.h"

#include <array>
#include <cstdio>

#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"

namespace {

uint64_t Sum(const KRTStats& stats, std::initializer_list<KRTStatsCounter> counters) {
  uint64_t total = 0;
  for (KRTStatsCounter counter : counters) total += stats.GetCounter(counter);
  return total;
}

}  // namespace

uint64_t SummarySentTotal(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp) {
  return Sum(addressResolution, {kKRTStatRequestsSent, kKRTStatResponsesSent}) +
         Sum(ntp, {kKRTStatRequestsSent, kKRTStatResponsesSent}) +
         Sum(ptp, {kKRTStatAnnouncesSent, kKRTStatSyncsSent, kKRTStatFollowUpsSent, kKRTStatRequestsSent,
                   kKRTStatResponsesSent, kKRTStatManagementsSent, kKRTStatTransmissionRequestsSent,
                   kKRTStatTransmissionGrantsSent, kKRTStatTransmissionDenialsSent, kKRTStatTransmissionCancelsSent});
}

uint64_t SummaryReceivedTotal(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp) {
  return Sum(addressResolution, {kKRTStatRequestsReceived, kKRTStatResponsesReceived}) +
         Sum(ntp, {kKRTStatRequestsReceived, kKRTStatResponsesReceived, kKRTStatResponsesUnrelatable}) +
         Sum(ptp, {kKRTStatAnnouncesReceived, kKRTStatSyncsReceived, kKRTStatFollowUpsReceived,
                   kKRTStatRequestsReceived, kKRTStatResponsesReceived, kKRTStatManagementsReceived,
                   kKRTStatRogueAnnouncesReceived, kKRTStatRogueSyncsReceived, kKRTStatRogueFollowUpsReceived,
                   kKRTStatTransmissionRequestsReceived, kKRTStatTransmissionGrantsReceived,
                   kKRTStatTransmissionDenialsReceived, kKRTStatTransmissionCancelsReceived,
                   kKRTStatResponsesUnrelatable, kKRTStatTransmissionGrantsUnrelatable});
}

namespace {

// The units of the running groups, and each group's totals and rates. A
// group's packets are those of all three of its sets, whatever its kind:
// the window counts every packet its units sent or received. The page's
// statistics area sums each group under its own protocol instead
// (panel/SummarizedStatistics.cpp), for its sections per protocol.
class GroupSums {
 public:
  explicit GroupSums(GroupRates& rates) : rates(rates) {}

  void Add(KRTUnitGroup& group) {
    KRTLock hold(&group);
    if (group.IsRunning()) totals.units += group.GetUnitCount();
    const GroupAnswer answer = ReadAnswer(group);
    totals.sent += answer.sent;
    totals.received += answer.received;
    if (answer.elapsedUs > totals.elapsedUs) totals.elapsedUs = answer.elapsedUs;
    const PacketRates groupRates = rates.Note(group, answer);
    totals.perSecond.sent += groupRates.sent;
    totals.perSecond.received += groupRates.received;
  }

  SummaryTotals Totals() {
    rates.EndPass();
    return totals;
  }

 private:
  // The group's three sets as one answer left them: the dispatcher writes
  // them and the time the answer came under one hold of the group, which
  // the caller holds here.
  GroupAnswer ReadAnswer(const KRTUnitGroup& group) {
    GroupAnswer answer;
    answer.receivedAt = group.GetStatisticsReceived();
    const std::array<KRTStats*, 3> sets = group.GetAllStats();
    for (size_t i = 0; i < sets.size(); ++i) copies[i]->CopyFrom(*sets[i]);
    answer.sent = SummarySentTotal(*copies[0], *copies[1], *copies[2]);
    answer.received = SummaryReceivedTotal(*copies[0], *copies[1], *copies[2]);
    answer.elapsedUs = copies[0]->GetElapsed();
    return answer;
  }

  GroupRates& rates;
  SummaryTotals totals;
  std::array<KRTRef<KRTStats>, 3> copies = {KRTRef<KRTStats>::Adopt(new KRTStats),
                                            KRTRef<KRTStats>::Adopt(new KRTStats),
                                            KRTRef<KRTStats>::Adopt(new KRTStats)};
};

}  // namespace

SummaryTotals SumGroupStatistics(const std::vector<KRTRef<KRTUnitGroup>>& groups, GroupRates& rates) {
  GroupSums sums(rates);
  for (const KRTRef<KRTUnitGroup>& group : groups) sums.Add(*group);
  return sums.Totals();
}

SummaryTotals SumServiceStatistics(const KRTDaemon& daemon, GroupRates& rates) {
  GroupSums sums(rates);
  KRTLock hold(&daemon);
  for (size_t i = 0, count = daemon.GetUnitGroupCount(); i < count; ++i) sums.Add(*daemon.GetUnitGroup(i));
  return sums.Totals();
}

uint64_t PerSecondFigure(double rate) {
  if (!(rate > 0)) return 0;
  const double rounded = rate + 0.5;
  // 2^64: converting a double at or above it is undefined.
  if (rounded >= 18446744073709551616.0) return UINT64_MAX;
  return uint64_t(rounded);
}

uint64_t AverageFigure(uint64_t total, uint64_t elapsedUs) {
  if (elapsedUs == 0) return total;
  const double average = double(total) / double(elapsedUs) * 1000000.0 + 0.5;
  // 2^64: converting a double at or above it is undefined.
  if (average >= 18446744073709551616.0) return UINT64_MAX;
  return uint64_t(average);
}

std::string SummaryRuntimeText(uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(seconds / 3600), unsigned(seconds % 3600 / 60),
                unsigned(seconds % 60));
  return text;
}

std::optional<SummaryTexts> SummaryFigures::Update(const SummaryTotals& totals) {
  const uint64_t second = totals.elapsedUs / 1000000;
  if (second == shownSecond) return std::nullopt;
  shownSecond = uint32_t(second);
  SummaryTexts texts;
  texts[kSummaryUnits] = std::to_string(totals.units);
  texts[kSummarySentLastSecond] = std::to_string(PerSecondFigure(totals.perSecond.sent));
  texts[kSummarySentAverage] = std::to_string(AverageFigure(totals.sent, totals.elapsedUs));
  texts[kSummaryReceivedLastSecond] = std::to_string(PerSecondFigure(totals.perSecond.received));
  texts[kSummaryReceivedAverage] = std::to_string(AverageFigure(totals.received, totals.elapsedUs));
  texts[kSummaryRuntime] = SummaryRuntimeText(shownSecond);
  return texts;
}
