#pragma once
#include "link/FlowClock.h"
#include "link/FlowRules.h"

// How long the service takes to answer what it read (link/FlowRules.h): the
// least time from a frame's being taken by its system to its own proof,
// over the last flow::kAnswerDelayWindow, of frames that left with little
// unproved ahead of them, so that the time is the service's answering, not
// its reading of a backlog. Kept while no such frame comes (a flood keeps
// the stream full for minutes), and never more than flow::kAnswerDelayMost.
//
// Owned by the connection thread; no lock. Times are passed in.
class AnswerDelay {
 public:
  using time_point = FlowClock::time_point;
  using duration = FlowClock::duration;

  // A frame taken `delay` before its own proof, which came at `now`.
  void Note(duration delay, time_point now);
  duration Estimate() const { return estimate; }

 private:
  // The least of this half of the window, begun at `halfBegan`, and of the
  // half before.
  duration current = duration::max();
  duration previous = duration::max();
  time_point halfBegan{};
  duration estimate{};
};
