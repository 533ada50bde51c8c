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

bool StatisticsGate::MayGo(size_t onTheirWay, uint64_t read, time_point now) {
  FollowPace(now);
  const bool behindCommand = lastUserCommandEnd > read;
  return onTheirWay < (behindCommand ? flow::kStatisticsBehindCommands : limit);
}
