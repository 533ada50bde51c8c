#include "views/SummaryFigures.h"

#include <array>
#include <cstdio>

#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"

namespace {

// The units of the running groups, and each group's figures. A group's
// packets are those of all three of its sets, whatever its kind: the window
// counts every packet its units sent or received. The page's statistics
// area sums each group under its own protocol instead
// (panel/SummarizedStatistics.cpp), for its sections per protocol.
class GroupSums {
 public:
  void Add(const KRTUnitGroup& group) {
    // The dispatcher writes an answer's three sets and takes in its rates
    // under one hold of the group: held here, they are one answer's.
    KRTLock hold(&group);
    if (group.IsRunning()) totals.units += group.GetUnitCount();
    const std::array<KRTStats*, 3> sets = group.GetAllStats();
    for (size_t i = 0; i < sets.size(); ++i) copies[i]->CopyFrom(*sets[i]);
    const PacketFigures figures = group.GetPacketFigures();
    const uint64_t runningUs = AveragingTime(copies[0]->GetElapsed(), figures);
    if (runningUs > totals.runtimeUs) totals.runtimeUs = runningUs;
    const uint64_t sent = PacketsSent(*copies[0], *copies[1], *copies[2]);
    const uint64_t received = PacketsReceived(*copies[0], *copies[1], *copies[2]);
    if (runningUs == 0) {
      uncountedSent += sent;
      uncountedReceived += received;
    } else {
      totals.average.sent += CountPerSecond(sent, runningUs);
      totals.average.received += CountPerSecond(received, runningUs);
    }
    totals.perSecond.sent += figures.perSecond.sent;
    totals.perSecond.received += figures.perSecond.received;
    ++totals.groups;
    if (figures.last.receivedAt != 0) ++totals.answered;
  }

  // A group without running time has no average; while none has any, the
  // averages are the totals.
  SummaryTotals Totals() const {
    if (totals.runtimeUs != 0) return totals;
    SummaryTotals uncounted = totals;
    uncounted.average = {double(uncountedSent), double(uncountedReceived)};
    return uncounted;
  }

 private:
  SummaryTotals totals;
  uint64_t uncountedSent = 0;  // modulo 2^64
  uint64_t uncountedReceived = 0;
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

std::optional<SummaryTexts> SummaryFigures::Update(const SummaryTotals& totals) {
  const uint64_t second = totals.runtimeUs / 1000000;
  // First answers still coming (after a login, a service of thousands of
  // groups is asked in turn for seconds): the figures would hold some of
  // the groups, so the window waits for them; not for a group whose first
  // answer does not come, once none has come for a runtime second.
  // Answers before the first drawing came before the window.
  if (shownSecond != UINT32_MAX && totals.answered > answeredBefore) firstAnswerSecond = second;
  answeredBefore = totals.answered;
  const bool answersComing =
      totals.answered < totals.groups && firstAnswerSecond && second <= *firstAnswerSecond + kFirstAnswersWaitSeconds;
  if (second == shownSecond || answersComing) return std::nullopt;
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
