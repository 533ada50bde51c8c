#pragma once
// The figures of a statistics summary window: units running, packets sent
// and received in the last second and on average, and the runtime. They are
// drawn at most once per runtime second, when new statistics have arrived.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "views/GroupRates.h"

class KRTDaemon;
class KRTStats;
class KRTUnitGroup;

// The sums over one group or all groups of a service.
struct SummaryTotals {
  uint64_t units = 0;      // of the running groups
  uint64_t sent = 0;       // packets, modulo 2^64
  uint64_t received = 0;   // packets, modulo 2^64
  uint64_t elapsedUs = 0;  // the longest address-resolution elapsed time
  PacketRates perSecond;   // the sum of the groups' own rates
};

// Packets sent: requests and responses of address resolution and NTP, and
// every kind of PTP message sent.
uint64_t SummarySentTotal(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp);
// Packets received; unrelatable responses count for NTP and PTP, not for
// address resolution.
uint64_t SummaryReceivedTotal(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp);
// Sums the groups' three sets, each group read under its own locks, and
// their rates as `rates` has them with this pass's answers.
SummaryTotals SumGroupStatistics(const std::vector<KRTRef<KRTUnitGroup>>& groups, GroupRates& rates);
// The same over every group of a service, under the model's lock without a
// reference each: the window sums a service of a few groups on every tick.
SummaryTotals SumServiceStatistics(const KRTDaemon& daemon, GroupRates& rates);

// A rate as the window shows it: rounded to a whole packet, the largest
// value when it does not fit 64 bits.
uint64_t PerSecondFigure(double rate);
// Packets per second, rounded; the total itself for no elapsed time; the
// largest value when the rate does not fit 64 bits.
uint64_t AverageFigure(uint64_t total, uint64_t elapsedUs);
// "hh:mm:ss", the hours as many digits as they need.
std::string SummaryRuntimeText(uint32_t seconds);

enum SummaryFigure : int {
  kSummaryUnits,
  kSummarySentLastSecond,
  kSummarySentAverage,
  kSummaryReceivedLastSecond,
  kSummaryReceivedAverage,
  kSummaryRuntime,
  kSummaryFigureCount
};
using SummaryTexts = std::array<std::string, kSummaryFigureCount>;

class SummaryFigures {
 public:
  // The texts to draw when the runtime second differs from the one drawn
  // last (always at the first call); none otherwise, even when the units
  // changed.
  std::optional<SummaryTexts> Update(const SummaryTotals& totals);

 private:
  uint32_t shownSecond = UINT32_MAX;
};
