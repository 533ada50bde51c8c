#include "link/ProbeClock.h"

#include <algorithm>
#include <chrono>

#include "link/FlowRules.h"

void ProbeClock::NoteSent(uint64_t end, time_point now) {
  probeEnd = end;
  onItsWay = true;
  FlowClock::duration late = flow::kProbeLateAfter;
  if (unanswered >= flow::kProbesAtPace) {
    const unsigned doublings = std::min(unanswered - flow::kProbesAtPace + 1, 8u);
    late = std::min<FlowClock::duration>(late * (1u << doublings), flow::kProbeLateMost);
  }
  ++unanswered;
  nextAt = now + late;
}

void ProbeClock::NoteProved(uint64_t read, bool answered) {
  // The service that reads everything before the last probe reads: the run
  // ends. A proof of less is a service still working through what came
  // before it, which more probes would only add to.
  if (onItsWay && read < probeEnd && !answered) return;
  unanswered = 0;
  onItsWay = false;
  nextAt = time_point();
}
