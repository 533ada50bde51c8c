#pragma once
// A manual wall clock in place of the system's (KRTClock::NowMicros,
// GetCurrentTimeOfDay): it moves only when told. The switches are the
// clock's own, private to all but this friend.
#include <cstdint>

#include "model/TimeOfDay.h"

struct KRTClockTestAccess {
  // From now on the clock reads `microsSinceEpoch` until moved.
  static void UseManual(int64_t microsSinceEpoch) { KRTClock::UseManual(microsSinceEpoch); }
  static void Advance(int64_t micros) { KRTClock::Advance(micros); }
  static void UseSystem() { KRTClock::UseSystem(); }
};
