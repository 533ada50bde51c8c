#include "model/PacketRates.h"

#include <algorithm>
#include <initializer_list>

#include "model/KRTStats.h"

namespace {

uint64_t SumOf(const KRTStats& stats, std::initializer_list<KRTStatsCounter> counters) {
  uint64_t total = 0;
  for (KRTStatsCounter counter : counters) total += stats.GetCounter(counter);
  return total;
}

}  // namespace

double CountPerSecond(uint64_t count, uint64_t micros) {
  return micros == 0 ? 0 : double(count) * 1e6 / double(micros);
}

uint64_t PacketsSent(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp) {
  return SumOf(addressResolution, {kKRTStatRequestsSent, kKRTStatResponsesSent}) +
         SumOf(ntp, {kKRTStatRequestsSent, kKRTStatResponsesSent}) +
         SumOf(ptp, {kKRTStatAnnouncesSent, kKRTStatSyncsSent, kKRTStatFollowUpsSent, kKRTStatRequestsSent,
                     kKRTStatResponsesSent, kKRTStatManagementsSent, kKRTStatTransmissionRequestsSent,
                     kKRTStatTransmissionGrantsSent, kKRTStatTransmissionDenialsSent, kKRTStatTransmissionCancelsSent});
}

uint64_t PacketsReceived(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp) {
  return SumOf(addressResolution, {kKRTStatRequestsReceived, kKRTStatResponsesReceived}) +
         SumOf(ntp, {kKRTStatRequestsReceived, kKRTStatResponsesReceived, kKRTStatResponsesUnrelatable}) +
         SumOf(ptp, {kKRTStatAnnouncesReceived, kKRTStatSyncsReceived, kKRTStatFollowUpsReceived,
                     kKRTStatRequestsReceived, kKRTStatResponsesReceived, kKRTStatManagementsReceived,
                     kKRTStatRogueAnnouncesReceived, kKRTStatRogueSyncsReceived, kKRTStatRogueFollowUpsReceived,
                     kKRTStatTransmissionRequestsReceived, kKRTStatTransmissionGrantsReceived,
                     kKRTStatTransmissionDenialsReceived, kKRTStatTransmissionCancelsReceived,
                     kKRTStatResponsesUnrelatable, kKRTStatTransmissionGrantsUnrelatable});
}

PacketRates RatesBetween(const PacketAnswer& earlier, const PacketAnswer& later) {
  if (later.sent < earlier.sent || later.received < earlier.received || later.elapsedUs < earlier.elapsedUs)
    return {CountPerSecond(later.sent, later.elapsedUs), CountPerSecond(later.received, later.elapsedUs)};
  uint64_t micros = later.elapsedUs - earlier.elapsedUs;
  if (micros == 0 && later.receivedAt > earlier.receivedAt) micros = later.receivedAt - earlier.receivedAt;
  return {CountPerSecond(later.sent - earlier.sent, micros), CountPerSecond(later.received - earlier.received, micros)};
}

void PacketFigures::Note(const PacketAnswer& answer) {
  const bool first = last.receivedAt == 0;
  const bool reset = answer.sent < last.sent || answer.received < last.received || answer.elapsedUs < last.elapsedUs;
  if (first)
    perSecond = answer.running ? PacketRates{CountPerSecond(answer.sent, answer.elapsedUs),
                                             CountPerSecond(answer.received, answer.elapsedUs)}
                               : PacketRates();
  else
    perSecond = RatesBetween(last, answer);
  if (first || reset || answer.running || answer.receivedAt <= last.receivedAt) {
    runningUs = answer.elapsedUs;
  } else {
    const uint64_t between = answer.receivedAt - last.receivedAt;
    runningUs = std::max(answer.elapsedUs, runningUs + std::min(between, UINT64_MAX - runningUs));
  }
  last = answer;
}

uint64_t AveragingTime(uint64_t elapsedUs, const PacketFigures& figures) {
  return std::max(elapsedUs, figures.runningUs);
}
