#pragma once
// The steady clock that stamps a group's statistics answers as they are
// taken in, and the moment a sum over groups brings every group to: both
// read it, so that the time since an answer is measured on one clock. The
// wall clock (KRTClock) may be stepped by the lab; this one never is.
#include <cstdint>

class StatisticsClock {
 public:
  // Microseconds of the steady clock.
  static uint64_t NowMicros();

 private:
  // The tests' seam (tests/support/StatisticsClockTestAccess.h): a clock
  // that moves only when told, so that answers spread over seconds are
  // tested without waiting for them.
  friend class StatisticsClockTestAccess;
  static void UseManual(uint64_t micros);
  static void Advance(uint64_t micros);
  static void UseSteady();
};
