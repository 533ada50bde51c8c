#include "views/SummaryFigures.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "link/FlowRules.h"
#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/StatisticsClock.h"

namespace {

// The units of the running groups, and each group's packets brought to the
// moment of the sum. A group's packets are those of all three of its sets,
// whatever its kind: the window counts every packet its units sent or
// received. The page's statistics area sums each group under its own
// protocol instead (panel/SummarizedStatistics.cpp), for its sections per
// protocol.
class GroupSums {
 public:
  GroupSums() { totals.momentUs = StatisticsClock::NowMicros(); }

  void Add(const KRTUnitGroup& group) {
    // The dispatcher writes an answer's three sets and takes in its rates
    // under one hold of the group: held here, they are one answer's.
    KRTLock hold(&group);
    const bool running = group.IsRunning();
    if (running) totals.units += group.GetUnitCount();
    const std::array<KRTStats*, 3> sets = group.GetAllStats();
    for (size_t i = 0; i < sets.size(); ++i) copies[i]->CopyFrom(*sets[i]);
    const PacketFigures figures = group.GetPacketFigures();
    const uint64_t elapsedUs = copies[0]->GetElapsed();
    totals.runtimeUs = std::max(totals.runtimeUs, elapsedUs);
    const CountingAtMoment at = BringToMoment(elapsedUs, figures, running, totals.momentUs);
    longestAtMoment = std::max(longestAtMoment, at.elapsedUs);
    const uint64_t sent = PacketsSent(*copies[0], *copies[1], *copies[2]);
    const uint64_t received = PacketsReceived(*copies[0], *copies[1], *copies[2]);
    heldSent += sent;
    heldReceived += received;
    sentAtMoment += at.Counter(sent);
    receivedAtMoment += at.Counter(received);
    const PacketRates lastSecond = LastSecond(figures, running);
    totals.perSecond.sent += lastSecond.sent;
    totals.perSecond.received += lastSecond.received;
    ++totals.groups;
    if (figures.last.receivedAt != 0) ++totals.answered;
  }

  SummaryTotals Totals() const {
    SummaryTotals sums = totals;
    // With no counting time yet the averages are the totals.
    if (longestAtMoment == 0)
      sums.average = {double(heldSent), double(heldReceived)};
    else
      sums.average = {sentAtMoment * 1e6 / double(longestAtMoment), receivedAtMoment * 1e6 / double(longestAtMoment)};
    return sums;
  }

 private:
  SummaryTotals totals;
  uint64_t longestAtMoment = 0;  // µs
  uint64_t heldSent = 0;         // modulo 2^64
  uint64_t heldReceived = 0;
  double sentAtMoment = 0;
  double receivedAtMoment = 0;
  // The sets as the group holds them, read each at one moment.
  std::array<KRTRef<KRTStats>, 3> copies = {KRTRef<KRTStats>::Adopt(new KRTStats),
                                            KRTRef<KRTStats>::Adopt(new KRTStats),
                                            KRTRef<KRTStats>::Adopt(new KRTStats)};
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

uint64_t PerSecondFigure(double rate) {
  if (!(rate > 0)) return 0;
  const double rounded = rate + 0.5;
  // 2^64: converting a double at or above it is undefined.
  if (rounded >= 18446744073709551616.0) return UINT64_MAX;
  return uint64_t(rounded);
}

std::string SummaryRuntimeText(uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(seconds / 3600), unsigned(seconds % 3600 / 60),
                unsigned(seconds % 60));
  return text;
}

uint64_t SummaryFigures::FirstAnswersWaitUs(uint64_t groups) {
  // The requests leave at their pace, under the most a second allows: a
  // round taken at the most would end before the last groups were asked.
  return 1000000 + groups * 1000000 / flow::kStatisticsPacedPerSecond;
}

std::optional<SummaryTexts> SummaryFigures::Update(const SummaryTotals& totals) {
  // First answers still coming (after a login, a service of thousands of
  // groups is asked in turn for seconds; so is a group added to it): the
  // figures would hold some of the groups, so the window waits for them,
  // from its opening on; not for a group whose first answer does not come,
  // once none has come for a round of the requests.
  const bool someUnanswered = totals.answered < totals.groups;
  if (someUnanswered && (totals.groups > groupsBefore || totals.answered > answeredBefore))
    firstAnswerAt = totals.momentUs;
  groupsBefore = totals.groups;
  answeredBefore = totals.answered;
  if (someUnanswered && firstAnswerAt && totals.momentUs < *firstAnswerAt + FirstAnswersWaitUs(totals.groups))
    return std::nullopt;
  const uint64_t second = totals.runtimeUs / 1000000;
  if (second == shownSecond) return std::nullopt;
  shownSecond = uint32_t(second);
  SummaryTexts texts;
  texts[kSummaryUnits] = std::to_string(totals.units);
  texts[kSummarySentLastSecond] = std::to_string(PerSecondFigure(totals.perSecond.sent));
  texts[kSummarySentAverage] = std::to_string(PerSecondFigure(totals.average.sent));
  texts[kSummaryReceivedLastSecond] = std::to_string(PerSecondFigure(totals.perSecond.received));
  texts[kSummaryReceivedAverage] = std::to_string(PerSecondFigure(totals.average.received));
  texts[kSummaryRuntime] = SummaryRuntimeText(shownSecond);
  return texts;
}
