#pragma once
#include <cstdint>

#include "model/TimeOfDay.h"

// One message kind as a service reports it: its log2 interval and the duration
// granted or observed for it. The controller never sets `durationStart`; a
// record carries only what is left of the duration.
struct KRTPTPIntervalInfo {
  int8_t logInterval = 0;
  uint64_t durationUs = 0;
  KRTTimeOfDay durationStart;
};
