#include "link/StatisticsGate.h"

#include <algorithm>

void StatisticsGate::FollowPace(time_point now) {
  if (now - paceStart < flow::kStatisticsPace) return;
  // A pace long past proved nothing since: the gate falls to its least.
  const bool recent = now - paceStart < 2 * flow::kStatisticsPace;
  limit = std::clamp(recent ? size_t(proved - provedBefore) : size_t(0), flow::kLeastStatisticsOnTheirWay,
                     flow::kMostStatisticsOnTheirWay);
  paceStart = now;
  provedBefore = proved;
}

void StatisticsGate::NoteProvedFrames(uint64_t provedFrames, time_point now) {
  FollowPace(now);
  proved = std::max(proved, provedFrames);
}

FlowMoment StatisticsGate::Room(size_t onTheirWay, uint64_t read, time_point now) {
  FollowPace(now);
  if (lastUserCommandEnd > read) {
    // Only a proof of the command opens it.
    return onTheirWay < flow::kStatisticsBehindCommands ? FlowMoment::Open() : FlowMoment::ShutUntil(time_point::max());
  }
  if (onTheirWay < limit) return FlowMoment::Open();
  // What was proved in this pace is the next one's limit.
  const size_t next =
      std::clamp(size_t(proved - provedBefore), flow::kLeastStatisticsOnTheirWay, flow::kMostStatisticsOnTheirWay);
  return FlowMoment::ShutUntil(onTheirWay < next ? paceStart + flow::kStatisticsPace : time_point::max());
}
