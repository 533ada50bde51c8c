#pragma once
#include <cstddef>
#include <cstdint>

#include "link/FlowClock.h"
#include "link/FlowMoment.h"
#include "link/FlowRules.h"

// How many statistics requests may be on their way, not shown read
// (link/FlowRules.h): the frames of every kind the service proved read
// in the last flow::kStatisticsPace, between
// flow::kLeastStatisticsOnTheirWay and flow::kMostStatisticsOnTheirWay, and
// only flow::kStatisticsBehindCommands sent behind a user's command it has
// not shown it read, or as many as leave while the service takes to answer
// what it read, where that is more (those before the command go their way:
// a service that answers a while after it reads has many on their way at
// any moment, and its answer to what followed the command comes that while
// after it). A proof opens it further; of its own, only the turn of its
// pace can.
//
// Owned by the connection thread; no lock. Times are passed in.
class StatisticsGate {
 public:
  using time_point = FlowClock::time_point;

  // A user's command was sent, ending at `end` in the stream; a statistics
  // request was sent.
  void NoteUserCommand(uint64_t end) {
    lastUserCommandEnd = end;
    sentBeforeCommand = sent;
  }
  void NoteStatisticsSent() { ++sent; }
  // `provedFrames` frames of every kind have been proved read so far.
  void NoteProvedFrames(uint64_t provedFrames, time_point now);
  // Whether one more request may go, with `onTheirWay` unproved and the
  // stream proved read up to `read`; if not, when the turn of the pace
  // opens it (a proof may open it sooner).
  FlowMoment Room(size_t onTheirWay, uint64_t read, time_point now);
  // Whether `onTheirWay` are half as many as it lets be on their way or
  // more: a proof asked for now comes back while the other half leaves.
  bool HalfFull(size_t onTheirWay) const { return 2 * onTheirWay >= limit; }
  // The service answers `delay` after it reads: as many as leave in that
  // while may go behind a command it has not shown it read, a few at the
  // least (flow::kStatisticsBehindCommands).
  void NoteAnswerDelay(FlowClock::duration delay);

 private:
  void FollowPace(time_point now);

  uint64_t lastUserCommandEnd = 0;
  // Statistics requests sent so far, and before the last user's command:
  // those after it went behind it.
  uint64_t sent = 0;
  uint64_t sentBeforeCommand = 0;
  size_t behindCommand = flow::kStatisticsBehindCommands;
  size_t limit = flow::kLeastStatisticsOnTheirWay;
  time_point paceStart{};
  uint64_t provedBefore = 0;  // when the pace began
  uint64_t proved = 0;
};
