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

// The sums over one group or all groups of a service, every group brought
// to the moment of the sum for the averages (BringToMoment): each group's
// answer comes at its own moment, a second or more apart from the others',
// so summed as they stand some totals would be a second older than the
// longest counting time.
struct SummaryTotals {
  uint64_t momentUs = 0;  // StatisticsClock: when the sum was taken
  uint64_t units = 0;     // of the running groups
  // The longest counting time the groups' answers gave: the runtime shown,
  // which moves on as answers come, and with it the figures.
  uint64_t runtimeUs = 0;
  PacketRates perSecond;  // the groups' own last seconds (LastSecond), summed
  // The summed totals at the moment over the longest counting time then,
  // per second; the totals themselves while no group has counting time.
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
  // last; none otherwise, even when the units changed. None either while
  // first answers are coming: some group summed has none yet, and another
  // group had its first answer, or joined the sum without one, within
  // FirstAnswersWaitUs (a window that opens before every group has answered
  // waits from its opening).
  std::optional<SummaryTexts> Update(const SummaryTotals& totals);

  // A round of the statistics requests over `groups` at the pace they leave
  // (they are asked in turn, a new group behind those waiting) and a second
  // for the answer.
  static uint64_t FirstAnswersWaitUs(uint64_t groups);

 private:
  uint32_t shownSecond = UINT32_MAX;
  uint64_t groupsBefore = 0;
  uint64_t answeredBefore = 0;
  // When a group last had its first answer or joined the sum without one.
  std::optional<uint64_t> firstAnswerAt;
};
