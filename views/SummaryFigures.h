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
  uint64_t units = 0;  // of the running groups
  // The longest running time of a group's statistics (AveragingTime): the
  // runtime shown, which goes on while the groups stand stopped.
  uint64_t runtimeUs = 0;
  PacketRates perSecond;  // the groups' rates between their two last answers
  // Each group's totals over the running time of its statistics, which
  // goes on while the group stands stopped (AveragingTime), summed; the
  // totals themselves while no group has any such time.
  PacketRates average;
  uint64_t groups = 0;    // summed
  uint64_t answered = 0;  // of them, with a statistics answer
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
  // changed, and none while some of the groups summed have not had their
  // first answer and another group's came within the last runtime second.
  std::optional<SummaryTexts> Update(const SummaryTotals& totals);

  static constexpr uint64_t kFirstAnswersWaitSeconds = 1;

 private:
  uint32_t shownSecond = UINT32_MAX;
  uint64_t answeredBefore = 0;
  // The runtime second a group last had its first answer, since the first
  // drawing.
  std::optional<uint64_t> firstAnswerSecond;
};
