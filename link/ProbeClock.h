#pragma once
#include <cstdint>

#include "link/FlowClock.h"

// When a probe may go (link/FlowRules.h): one on its way at a time. Another
// may go once the last is answered or read past, or late: flow::kProbeLateAfter
// for the first flow::kProbesAtPace unanswered in a row, then twice as late
// each time up to flow::kProbeLateMost. A proof of everything before the
// last probe ends a run of unanswered ones.
//
// Owned by the connection thread; no lock. Times are passed in.
class ProbeClock {
 public:
  using time_point = FlowClock::time_point;

  // Whether one may go now.
  bool MayGo(time_point now) const { return now >= nextAt; }
  // When one may go next.
  time_point NextAt() const { return nextAt; }
  // A probe went, ending at `end` in the stream.
  void NoteSent(uint64_t end, time_point now);
  // None could be made (no group to ask about, or no allowance): tried
  // again at `again`.
  void NoteTried(time_point again) { nextAt = again; }
  // The service proved the stream read up to `read`; `answered`: it answered
  // the probe or an older frame of its question, which cannot be told apart,
  // so that the probe is on its way no more (another may go once its while,
  // as the run of unanswered ones says, is over).
  void NoteProved(uint64_t read, bool answered);
  // Probes gone unanswered in a row.
  unsigned Unanswered() const { return unanswered; }

 private:
  uint64_t probeEnd = 0;
  bool onItsWay = false;
  unsigned unanswered = 0;
  time_point nextAt{};
};
