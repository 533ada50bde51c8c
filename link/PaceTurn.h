#pragma once
#include <cstdint>

#include "link/FlowClock.h"

// A figure measured over turns of a fixed pace, as the first bound and the
// statistics' gate measure theirs: a turn is over once its pace has passed
// since it began, and what it counted holds for the next turn; but a turn
// that ends long after its pace (twice it or more) held a while in which
// nothing was counted, and gives nothing: the figure falls to its least.
class PaceTurn {
 public:
  using time_point = FlowClock::time_point;

  explicit constexpr PaceTurn(FlowClock::duration pace) : pace(pace) {}

  // Whether the turn begun at `began` is over at `now`.
  bool Over(time_point began, time_point now) const { return now - began >= pace; }
  // What the turn begun at `began`, ending at `now`, gives the next of
  // `counted`.
  uint64_t Kept(uint64_t counted, time_point began, time_point now) const {
    return now - began < kLongPast * pace ? counted : 0;
  }

 private:
  static constexpr int kLongPast = 2;
  FlowClock::duration pace;
};
