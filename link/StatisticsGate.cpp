/*
 * Keeps a limit on unproved statistics requests, renewed once per pace turn from the frames proved
 * during that turn. Both NoteProvedFrames and Room call FollowPace first, so the turn closes
 * before anything new is counted or judged.
 */
#include "link/StatisticsGate.h"

#include <algorithm>
#include <chrono>

#include "link/PaceTurn.h"

void StatisticsGate::FollowPace(time_point now) {
  static constexpr PaceTurn kTurn(flow::kStatisticsPace);
  if (!kTurn.Over(paceStart, now)) return;
  // However many frames were proved, the limit stays between the least and the most.
  limit = std::clamp(size_t(kTurn.Kept(proved - provedBefore, paceStart, now)), flow::kLeastStatisticsOnTheirWay,
                     flow::kMostStatisticsOnTheirWay);
  paceStart = now;
  provedBefore = proved;
}

void StatisticsGate::NoteAnswerDelay(FlowClock::duration delay) {
  const double leaving = flow::kStatisticsPacedPerSecond * std::chrono::duration<double>(delay).count();
  // For example, a 0.5 s delay at 20 requests a second gives 10 behind a command.
  behindCommand = std::max(flow::kStatisticsBehindCommands, size_t(leaving));
}

void StatisticsGate::NoteProvedFrames(uint64_t provedFrames, time_point now) {
  FollowPace(now);
  // A count lower than one already seen is ignored.
  proved = std::max(proved, provedFrames);
}

FlowMoment StatisticsGate::Room(size_t onTheirWay, uint64_t read, time_point now) {
  FollowPace(now);
  if (lastUserCommandEnd > read) {
    // Only a proof of the command opens it.
    const bool fewBehind = sent - sentBeforeCommand < behindCommand;
    // Shut with no end time, since no turn of the pace opens it.
    return fewBehind && onTheirWay < limit ? FlowMoment::Open() : FlowMoment::ShutUntil(time_point::max());
  }
  if (onTheirWay < limit) return FlowMoment::Open();
  // What was proved in this pace is the next one's limit.
  const size_t next =
      std::clamp(size_t(proved - provedBefore), flow::kLeastStatisticsOnTheirWay, flow::kMostStatisticsOnTheirWay);
  // When the next limit would not admit one more either, waiting for the turn gains nothing.
  return FlowMoment::ShutUntil(onTheirWay < next ? paceStart + flow::kStatisticsPace : time_point::max());
}
