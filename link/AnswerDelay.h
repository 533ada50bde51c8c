#pragma once
#include "link/FlowClock.h"
#include "link/FlowRules.h"

// How long the service takes to answer what it read (link/FlowRules.h): the
// time from a frame's being taken by its system to its own proof, smoothed
// over such frames as a round trip is (an eighth of each new one), of
// frames that left with little unproved ahead of them, so that the time is
// the service's answering, not its reading of a backlog. Kept while no
// such frame comes (a flood keeps the stream full for minutes), and never
// more than flow::kAnswerDelayMost.
//
// Owned by the connection thread; no lock. Times are passed in.
class AnswerDelay {
 public:
  using duration = FlowClock::duration;

  // A frame was taken `delay` before its own proof.
  void Note(duration delay);
  duration Estimate() const { return estimate; }

 private:
  bool measured = false;
  duration estimate{};
};
