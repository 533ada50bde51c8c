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
#include "model/PacketRates.h"

class KRTDaemon;
class KRTUnitGroup;

// The sums over one group or all groups of a service. Both figures per
// second are sums of each group's own: a group's answer comes at its own
// moment, a second or more apart from the others', so a sum of totals over
// the longest counting time would hold old totals against a new time.
struct SummaryTotals {
  uint64_t units = 0;      // of the running groups
  uint64_t elapsedUs = 0;  // the longest address-resolution elapsed time
  PacketRates perSecond;   // the groups' rates between their two last answers
  // The groups' totals over their own counting time; the totals themselves
  // while no group has counted any time.
  PacketRates average;
};

// Sums the groups, each read under its own lock.
SummaryTotals SumGroupStatistics(const std::vector<KRTRef<KRTUnitGroup>>& groups);
// The same over every group of a service, under the model's lock without a
// reference each: the window sums a service of a few groups on every tick.
SummaryTotals SumServiceStatistics(const KRTDaemon& daemon);

// A rate as the window shows it: rounded to a whole packet, the largest
// value when it does not fit 64 bits.
uint64_t PerSecondFigure(double rate);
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
