#pragma once
// What the tests read of a connection's probes that nothing else needs: when
// the next may go and how many went unanswered in a row.
#include "link/Probes.h"

struct ProbesTestAccess {
  static Probes::time_point NextAt(const Probes& probes) { return probes.nextAt; }
  static unsigned Unanswered(const Probes& probes) { return probes.unanswered; }
};
