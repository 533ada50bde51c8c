/*
 * Defines the 41 summary rows and their five sections, and sums unit-group statistics into the
 * texts shown beside them. A StatisticsSummer is made for one moment and takes groups through
 * AddGroup, either from the model under the group's lock or as raw sets; only after that is it
 * asked for ValueTexts. Each text reads the counters summed into three KRTStats sets. Rate rows
 * also read the per-source counts brought to the moment, divided by the longest counting time.
 * SummaryTitle separately picks the block's title from the page's selection.
 */
#include "panel/SummarizedStatistics.h"

#include <algorithm>
#include <cinttypes>

#include "model/KRTUnitGroup.h"
#include "model/PacketRates.h"
#include "model/StatisticsClock.h"
#include "model/TextFormat.h"

namespace {

using S = SummarySource;
using Fmt = SummaryFormat;

// Builds one table row. Only kPercent rows replace the default base, kKRTStatCount, with a real
// counter, and gapBefore defaults to false.
constexpr SummaryRow Row(const char* label, S source, KRTStatsCounter counter, Fmt format,
                         KRTStatsCounter base = kKRTStatCount, bool gapBefore = false) {
  return SummaryRow{label, source, counter, format, base, gapBefore};
}

// The NTP-plus-PTP total of these four counters is the denominator of every kAuthPercent row, and
// the four rows show exactly these counters, so their percentages add up to 100 whenever any of
// them is nonzero.
constexpr KRTStatsCounter kAuthCounters[] = {kKRTStatSuccessfulAuthentications, kKRTStatUnknownKeyUsage,
                                             kKRTStatWrongKeyUsage, kKRTStatFailedIntegrityChecks};

}  // namespace

// The order must match kSummarySections: rows 0–5 are address resolution, 6–11 NTP, 12–26 PTP,
// 27–34 PTP Unicast and 35–40 miscellaneous. Moving a row here means moving the section bounds
// too.
const SummaryRow kSummaryRows[kSummaryValueCount] = {
    // MAC Resolution (ARP/NDP):
    Row("Requests sent:", S::kAddressResolution, kKRTStatRequestsSent, Fmt::kCount),
    Row("Responses received:", S::kAddressResolution, kKRTStatResponsesReceived, Fmt::kCount),
    Row("Requests timed out:", S::kAddressResolution, kKRTStatRequestsTimedOut, Fmt::kCount),
    Row("Responses unrelatable:", S::kAddressResolution, kKRTStatResponsesUnrelatable, Fmt::kCount),
    Row("Requests received:", S::kAddressResolution, kKRTStatRequestsReceived, Fmt::kCount),
    Row("Responses sent:", S::kAddressResolution, kKRTStatResponsesSent, Fmt::kCount),
    // NTP:
    Row("Requests sent:", S::kNTP, kKRTStatRequestsSent, Fmt::kRate),
    Row("Responses received:", S::kNTP, kKRTStatResponsesReceived, Fmt::kPercent, kKRTStatRequestsSent),
    Row("Requests timed out:", S::kNTP, kKRTStatRequestsTimedOut, Fmt::kPercent, kKRTStatRequestsSent),
    Row("Responses unrelatable:", S::kNTP, kKRTStatResponsesUnrelatable, Fmt::kCount),
    Row("Requests received:", S::kNTP, kKRTStatRequestsReceived, Fmt::kRate),
    Row("Responses sent:", S::kNTP, kKRTStatResponsesSent, Fmt::kPercent, kKRTStatRequestsReceived),
    // PTP:
    Row("Announces sent:", S::kPTP, kKRTStatAnnouncesSent, Fmt::kUnitRate),
    Row("Syncs sent:", S::kPTP, kKRTStatSyncsSent, Fmt::kUnitRate),
    Row("Follow Ups sent:", S::kPTP, kKRTStatFollowUpsSent, Fmt::kUnitRate),
    Row("(P)Delay Requests sent:", S::kPTP, kKRTStatRequestsSent, Fmt::kUnitRate),
    Row("(P)Delay Responses received:", S::kPTP, kKRTStatResponsesReceived, Fmt::kPercent, kKRTStatRequestsSent),
    Row("(P)Delay Requests timed out:", S::kPTP, kKRTStatRequestsTimedOut, Fmt::kPercent, kKRTStatRequestsSent),
    Row("(P)Delay Responses unrelatable:", S::kPTP, kKRTStatResponsesUnrelatable, Fmt::kCount),
    Row("Announces received:", S::kPTP, kKRTStatAnnouncesReceived, Fmt::kUnitRate, kKRTStatCount, true),
    Row("Rogue Announces received:", S::kPTP, kKRTStatRogueAnnouncesReceived, Fmt::kUnitRate),
    Row("Syncs received:", S::kPTP, kKRTStatSyncsReceived, Fmt::kUnitRate),
    Row("Follow Ups received:", S::kPTP, kKRTStatFollowUpsReceived, Fmt::kUnitRate),
    Row("(P)Delay Requests received:", S::kPTP, kKRTStatRequestsReceived, Fmt::kUnitRate),
    Row("(P)Delay Responses sent:", S::kPTP, kKRTStatResponsesSent, Fmt::kPercent, kKRTStatRequestsReceived),
    Row("Managements sent:", S::kPTP, kKRTStatManagementsSent, Fmt::kUnitRate, kKRTStatCount, true),
    Row("Managements received:", S::kPTP, kKRTStatManagementsReceived, Fmt::kUnitRate),
    // PTP Unicast:
    Row("Transmission Requests sent:", S::kPTP, kKRTStatTransmissionRequestsSent, Fmt::kCount),
    Row("Transmission Grants received:", S::kPTP, kKRTStatTransmissionGrantsReceived, Fmt::kCount),
    Row("Transmission Denials received:", S::kPTP, kKRTStatTransmissionDenialsReceived, Fmt::kCount),
    Row("Transmission Cancels sent:", S::kPTP, kKRTStatTransmissionCancelsSent, Fmt::kCount),
    Row("Transmission Requests received:", S::kPTP, kKRTStatTransmissionRequestsReceived, Fmt::kCount, kKRTStatCount,
        true),
    Row("Transmission Grants sent:", S::kPTP, kKRTStatTransmissionGrantsSent, Fmt::kCount),
    Row("Transmission Denials sent:", S::kPTP, kKRTStatTransmissionDenialsSent, Fmt::kCount),
    Row("Transmission Cancels received:", S::kPTP, kKRTStatTransmissionCancelsReceived, Fmt::kCount),
    // Miscellaneous:
    Row("Simulated Failures:", S::kAddressResolution, kKRTStatSimulatedFailures, Fmt::kCount),
    Row("Simulated Recoveries:", S::kAddressResolution, kKRTStatSimulatedRecoveries, Fmt::kCount),
    Row("Successful Authentications:", S::kAuthentication, kKRTStatSuccessfulAuthentications, Fmt::kAuthPercent),
    Row("Unknown Key Usage:", S::kAuthentication, kKRTStatUnknownKeyUsage, Fmt::kAuthPercent),
    Row("Wrong Key Usage:", S::kAuthentication, kKRTStatWrongKeyUsage, Fmt::kAuthPercent),
    Row("Failed Integrity Checks:", S::kAuthentication, kKRTStatFailedIntegrityChecks, Fmt::kAuthPercent),
};

// Each entry is column, title, first row index into kSummaryRows and row count. The counts
// 6+6+15+8+6 add up to kSummaryValueCount.
const SummarySection kSummarySections[kSummarySectionCount] = {
    {0, "MAC Resolution (ARP/NDP):", 0, 6}, {0, "NTP:", 6, 6},           {1, "PTP:", 12, 15},
    {2, "PTP Unicast:", 27, 8},             {2, "Miscellaneous:", 35, 6},
};

// Each summer gets three new, empty sets, so sums never mix between summers.
StatisticsSummer::StatisticsSummer(uint64_t momentUs)
    : momentUs(momentUs),
      addressResolution(KRTRef<KRTStats>::Adopt(new KRTStats)),
      ntp(KRTRef<KRTStats>::Adopt(new KRTStats)),
      ptp(KRTRef<KRTStats>::Adopt(new KRTStats)) {}

StatisticsSummer::StatisticsSummer() : StatisticsSummer(StatisticsClock::NowMicros()) {}

void StatisticsSummer::AddGroup(int32_t kind, uint32_t units, const KRTStats& groupAddressResolution,
                                const KRTStats& groupNTP, const KRTStats& groupPTP) {
  // Takes the sets as they stand. The counting time is the group's own address-resolution elapsed
  // time, so runtime and runtimeAtMoment both receive that same value.
  AddGroup(kind, units, groupAddressResolution, groupNTP, groupPTP, {groupAddressResolution.GetElapsed(), 1});
}

// Each group counts under its own protocol (address resolution for all):
// the area and the report show a section per protocol, with rates per unit
// of that protocol's groups, so an NTP group's PTP set may not add to them.
// The summary window sums all three sets of every group instead
// (views/SummaryFigures.cpp): it counts every packet sent or received.
void StatisticsSummer::AddGroup(int32_t kind, uint32_t units, const KRTStats& groupAddressResolution,
                                const KRTStats& groupNTP, const KRTStats& groupPTP, const CountingAtMoment& at) {
  // Groups run side by side, so the runtime is the longest, not the sum: groups at 10 s and 4 s
  // give 10 s.
  runtime = std::max(runtime, groupAddressResolution.GetElapsed());
  runtimeAtMoment = std::max(runtimeAtMoment, at.elapsedUs);
  addressResolution->Accumulate(groupAddressResolution);
  if (kind == 0) {
    ntp->Accumulate(groupNTP);
    AddCounts(S::kNTP, groupNTP, at, &ntpAtMoment);
  } else if (kind == 1) {
    ptp->Accumulate(groupPTP);
    AddCounts(S::kPTP, groupPTP, at, &ptpAtMoment);
    // Only PTP groups' units are counted, because they divide only the kUnitRate rows, all of
    // which are PTP rows.
    ptpUnits += units;
  }
}

void StatisticsSummer::AddCounts(SummarySource source, const KRTStats& stats, const CountingAtMoment& at,
                                 Counts* counts) {
  for (const SummaryRow& row : kSummaryRows) {
    // Only rate rows need counts at the moment. No two rate rows of one source share a counter, so
    // each counter is added once per group.
    if (row.source != source || (row.format != Fmt::kRate && row.format != Fmt::kUnitRate)) continue;
    (*counts)[row.counter] += at.Counter(stats.GetCounter(row.counter));
  }
}

void StatisticsSummer::AddGroup(const KRTUnitGroup& group) {
  // The dispatcher writes an answer's sets and takes in its figures under
  // one hold of the group: held here, they are one answer's.
  KRTLock hold(&group);
  const KRTStats& addressResolutionSet = *group.GetStats();
  const CountingAtMoment at =
      BringToMoment(addressResolutionSet.GetElapsed(), group.GetPacketFigures(), group.IsRunning(), momentUs);
  AddGroup(group.GetKind(), group.GetUnitCount(), addressResolutionSet, *group.GetNTPStats(), *group.GetPTPStats(), at);
}

// Reads the summed sets. Authentication adds the NTP and PTP sets and leaves address resolution
// out.
uint64_t StatisticsSummer::Counter(SummarySource source, KRTStatsCounter counter) const {
  switch (source) {
    case S::kAddressResolution: return addressResolution->GetCounter(counter);
    case S::kNTP: return ntp->GetCounter(counter);
    case S::kPTP: return ptp->GetCounter(counter);
    case S::kAuthentication: return ntp->GetCounter(counter) + ptp->GetCounter(counter);
  }
  // Reached only for a value outside the enum.
  return 0;
}

double StatisticsSummer::PerSecond(SummarySource source, KRTStatsCounter counter) const {
  // With no counting time yet, every rate is 0 rather than a division by zero.
  if (runtimeAtMoment == 0) return 0;
  const double seconds = double(runtimeAtMoment) / 1e6;
  switch (source) {
    // Example: 500 NTP requests at the moment over 2,000,000 µs give 250 per second. The count
    // shown beside it is the summed counter, which may differ from the count at the moment.
    case S::kNTP: return ntpAtMoment[counter] / seconds;
    case S::kPTP: return ptpAtMoment[counter] / seconds;
    default: return 0;  // no row shows a rate of these
  }
}

std::string StatisticsSummer::ValueText(const SummaryRow& row) const {
  const uint64_t count = Counter(row.source, row.counter);
  // Every format starts with the plain count, which the cases below extend.
  std::string out = StringPrintf("%" PRIu64, count);
  double value = 0;
  switch (row.format) {
    case Fmt::kCount: return out;
    case Fmt::kRate: return out + " (" + FormatFixed2(PerSecond(row.source, row.counter)) + "/sec)";
    case Fmt::kUnitRate:
      // Example: 1,200 Syncs at the moment over 10 s give 120/sec; across 4 PTP units this shows
      // as 30.00/sec. With no PTP units the rate stays 0.00.
      if (ptpUnits != 0) value = PerSecond(row.source, row.counter) / double(ptpUnits);
      return out + " (" + FormatFixed2(value) + "/sec)";
    case Fmt::kPercent: {
      // The base comes from the row's own source, so 90 NTP responses against 100 NTP requests
      // show "90 (90.00%)". A zero base shows 0.00%.
      const uint64_t base = Counter(row.source, row.base);
      if (base != 0) value = double(count) / double(base) * 100;
      return out + " (" + FormatFixed2(value) + "%)";
    }
    case Fmt::kAuthPercent: {
      uint64_t total = 0;
      // The total of the four authentication counters over NTP and PTP: 30 successes out of 40
      // show 75.00%.
      for (KRTStatsCounter c : kAuthCounters) total += Counter(S::kAuthentication, c);
      if (total > 0) value = double(count) / double(total) * 100;
      return out + " (" + FormatFixed2(value) + "%)";
    }
  }
  return out;
}

std::vector<std::string> StatisticsSummer::ValueTexts() const {
  std::vector<std::string> texts;
  // One text per row in kSummaryRows order, so index i lines up with row i and with the section
  // bounds.
  texts.reserve(kSummaryValueCount);
  for (const SummaryRow& row : kSummaryRows) texts.push_back(ValueText(row));
  return texts;
}

std::optional<std::string> SummaryTitle(bool servicePage, int selectedRows, const std::string* summedGroupName) {
  // No selection means every group was summed, on any page, so the generic title applies.
  if (selectedRows == 0) return std::string(kSummarizedStatisticsTitle);
  // Off a service page, a selection leaves the title as it was.
  if (!servicePage) return std::nullopt;
  if (selectedRows > 1) return std::string(kSummarizedStatisticsTitle);
  // A single selected row names its group; with no group behind it, the title stays as it was.
  if (summedGroupName != nullptr) return *summedGroupName + " Statistics";
  return std::nullopt;
}
