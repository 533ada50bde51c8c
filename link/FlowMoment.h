#pragma once
#include "link/FlowClock.h"

// A rule's answer to "may it go now, and if not, when next" (link/FlowRules.h),
// given in one call that the connection thread's pass and its wait both use:
// the pass acts where `now` says so, and the wait lasts until the earliest
// `next` of the rules that held something back. A rule that only an event
// can open (the socket writable, bytes taken, a proof) gives no time of its
// own: time_point::max(). A `next` is always later than the moment asked
// about, so that the thread never waits 0 ms for a pass that changes
// nothing.
struct FlowMoment {
  using time_point = FlowClock::time_point;

  bool now = false;
  time_point next = time_point::max();

  static FlowMoment Open() { return {true, time_point::max()}; }
  // Shut until `at` (time_point::max() for an event).
  static FlowMoment ShutUntil(time_point at) { return {false, at}; }
};
