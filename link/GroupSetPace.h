#pragma once
#include <cstdint>

#include "link/FlowClock.h"

// When a new answer for every group may begin (link/FlowRules.h): once the
// last one is shown read, proved or taken by the service's system
// flow::kGroupSetReadAfter ago.
//
// Owned by the connection thread; no lock. Times are passed in.
class GroupSetPace {
 public:
  using time_point = FlowClock::time_point;

  // A group of an answer for every group was sent, ending at `end`.
  void NoteSent(uint64_t end) {
    lastEnd = end;
    takenAt = time_point();
  }
  // The service's system has taken the stream up to `offset`.
  void NoteTaken(uint64_t offset, time_point now) {
    if (lastEnd > 0 && lastEnd <= offset && takenAt == time_point()) takenAt = now;
  }
  // When a new one may begin, with the stream proved read up to `read`: at
  // once (time_point()) once the last is proved read; time_point::max()
  // while the system has not taken it.
  time_point MayBeginAt(uint64_t read) const;
  // The end of the last group sent.
  uint64_t LastEnd() const { return lastEnd; }

 private:
  uint64_t lastEnd = 0;
  time_point takenAt{};
};
