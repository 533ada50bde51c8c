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
  if (onItsWay && read < probeEnd) {
    // A proof of less is a service still working through what came before
    // the probe, which more probes would only add to. An answer to the
    // probe's question that may have been an older request's lets another
    // go, later and later while the run lasts.
    if (answered) onItsWay = false;
    return;
  }
  // The service that reads everything before the last probe reads: the run
  // ends.
  unanswered = 0;
  onItsWay = false;
  nextAt = time_point();
}
