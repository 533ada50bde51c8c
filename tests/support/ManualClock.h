#pragma once
// A manual wall clock in place of the system's (KRTClock::NowMicros,
// GetCurrentTimeOfDay): it moves only when told. Defined in the model, whose
// clock must contain the switch; declared here, for the tests alone.
#include <cstdint>

#include "model/TimeOfDay.h"

namespace KRTClock {
void UseManual(int64_t microsSinceEpoch);
void Advance(int64_t micros);
void UseSystem();
}  // namespace KRTClock
