#include "views/SummaryFigures.h"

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

// The three sets summed and the running units, group by group.
class GroupSums {
 public:
  void Add(const KRTUnitGroup& group) {
    KRTLock hold(&group);
    if (group.IsRunning()) units += group.GetUnitCount();
    addressResolution->Accumulate(*group.GetStats());
    ntp->Accumulate(*group.GetNTPStats());
    ptp->Accumulate(*group.GetPTPStats());
  }
  SummaryTotals Totals() const {
    SummaryTotals totals;
    totals.units = units;
    totals.sent = SummarySentTotal(*addressResolution, *ntp, *ptp);
    totals.received = SummaryReceivedTotal(*addressResolution, *ntp, *ptp);
    totals.elapsedUs = addressResolution->GetElapsed();
    return totals;
  }

 private:
  KRTRef<KRTStats> addressResolution = KRTRef<KRTStats>::Adopt(new KRTStats);
  KRTRef<KRTStats> ntp = KRTRef<KRTStats>::Adopt(new KRTStats);
  KRTRef<KRTStats> ptp = KRTRef<KRTStats>::Adopt(new KRTStats);
  uint64_t units = 0;
};

}  // namespace

SummaryTotals SumGroupStatistics(const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  GroupSums sums;
  for (const KRTRef<KRTUnitGroup>& group : groups) sums.Add(*group);
  return sums.Totals();
}

SummaryTotals SumServiceStatistics(const KRTDaemon& daemon) {
  GroupSums sums;
  KRTLock hold(&daemon);
  for (size_t i = 0, count = daemon.GetUnitGroupCount(); i < count; ++i) sums.Add(*daemon.GetUnitGroup(i));
  return sums.Totals();
}

uint64_t LastSecondFigure(uint64_t total, uint64_t previousTotal) {
  if (previousTotal == 0) return 0;
  return total >= previousTotal ? total - previousTotal : total;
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
  texts[kSummarySentLastSecond] = std::to_string(LastSecondFigure(totals.sent, previousSent));
  texts[kSummarySentAverage] = std::to_string(AverageFigure(totals.sent, totals.elapsedUs));
  texts[kSummaryReceivedLastSecond] = std::to_string(LastSecondFigure(totals.received, previousReceived));
  texts[kSummaryReceivedAverage] = std::to_string(AverageFigure(totals.received, totals.elapsedUs));
  texts[kSummaryRuntime] = SummaryRuntimeText(shownSecond);
  previousSent = totals.sent;
  previousReceived = totals.received;
  return texts;
}
