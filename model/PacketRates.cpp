/*
 * Turns groups' statistics answers into packet totals and rates. PacketsSent and PacketsReceived
 * add chosen counters of three KRTStats sets. PacketFigures::Note keeps each group's last answer
 * and computes its rate against the one before through RatesBetween. BringToMoment and LastSecond
 * read those figures later, using startedAt to tell whether the last answer came before a restart.
 */
#include "model/PacketRates.h"

#include <algorithm>
#include <initializer_list>

#include "model/KRTStats.h"

namespace {

uint64_t SumOf(const KRTStats& stats, std::initializer_list<KRTStatsCounter> counters) {
  uint64_t total = 0;
  // Unsigned addition, so a total past 2^64 wraps.
  for (KRTStatsCounter counter : counters) total += stats.GetCounter(counter);
  return total;
}

}  // namespace

double CountPerSecond(uint64_t count, uint64_t micros) {
  // For example, 500 packets over 250000 µs give 2000 per second; no elapsed time gives 0 rather
  // than a division by zero.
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
  // Any value lower than before means a reset, so the later answer's totals over its own counting
  // time are used.
  if (later.sent < earlier.sent || later.received < earlier.received || later.elapsedUs < earlier.elapsedUs)
    return {CountPerSecond(later.sent, later.elapsedUs), CountPerSecond(later.received, later.elapsedUs)};
  uint64_t micros = later.elapsedUs - earlier.elapsedUs;
  // Counting time that stood still while the arrivals differ falls back to the arrival gap; if
  // both stand, the rates are 0. For example, 1500 sent after 1000 over 1,000,000 µs gives 500/s.
  if (micros == 0 && later.receivedAt > earlier.receivedAt) micros = later.receivedAt - earlier.receivedAt;
  return {CountPerSecond(later.sent - earlier.sent, micros), CountPerSecond(later.received - earlier.received, micros)};
}

void PacketFigures::Note(const PacketAnswer& answer) {
  // Counting that began again since the answer before (a start, counters
  // or time gone back) is measured from where it began.
  const bool first = last.receivedAt == 0 || startedAt > last.receivedAt;
  if (!answer.running)
    perSecond = PacketRates();
  else if (first)
    perSecond = {CountPerSecond(answer.sent, answer.elapsedUs), CountPerSecond(answer.received, answer.elapsedUs)};
  else
    perSecond = RatesBetween(last, answer);
  last = answer;
}

CountingAtMoment BringToMoment(uint64_t heldElapsedUs, const PacketFigures& figures, bool running, uint64_t momentUs) {
  const CountingAtMoment asHeld{heldElapsedUs, 1};
  const PacketAnswer& last = figures.last;
  if (last.receivedAt == 0) return asHeld;
  if (running && figures.startedAt > last.receivedAt) {
    // A moment before the start counts as no time, not as a wrapped difference.
    const uint64_t sinceStart = momentUs > figures.startedAt ? momentUs - figures.startedAt : 0;
    return {sinceStart, heldElapsedUs == 0 ? 0 : double(sinceStart) / double(heldElapsedUs)};
  }
  // Sets written since the answer show a counting time other than the answer's, and are taken as
  // they stand.
  if (!running || !last.running || heldElapsedUs != last.elapsedUs || momentUs <= last.receivedAt) return asHeld;
  const uint64_t since = momentUs - last.receivedAt;
  // Saturates at UINT64_MAX instead of wrapping. For example, 10 s held and a moment 2 s after the
  // answer give 12 s and a scale of 1.2.
  const uint64_t elapsedUs = heldElapsedUs + std::min(since, UINT64_MAX - heldElapsedUs);
  // Nothing counted yet says nothing of its rate: its counters stay.
  if (heldElapsedUs == 0) return {elapsedUs, 1};
  return {elapsedUs, double(elapsedUs) / double(heldElapsedUs)};
}

PacketRates LastSecond(const PacketFigures& figures, bool running) {
  if (!running) return PacketRates();
  const PacketAnswer& last = figures.last;
  // For a group started since its last answer: that answer's totals over its counting time.
  if (last.receivedAt != 0 && figures.startedAt > last.receivedAt)
    return {CountPerSecond(last.sent, last.elapsedUs), CountPerSecond(last.received, last.elapsedUs)};
  return figures.perSecond;
}
