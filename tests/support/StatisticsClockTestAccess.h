#pragma once
// Puts the clock of the statistics answers and their sums (StatisticsClock)
// in a test's hands: it stands still until the test moves it, so that
// answers spread over seconds and the moment a window sums them are the
// test's to choose. The switches are the clock's own, private to all but
// this friend.
#include <cstdint>

#include "model/StatisticsClock.h"

class StatisticsClockTestAccess {
 public:
  static void UseManual(uint64_t micros) { StatisticsClock::UseManual(micros); }
  static void Advance(uint64_t micros) { StatisticsClock::Advance(micros); }
  static void UseSteady() { StatisticsClock::UseSteady(); }
};

// Holds the statistics clock at `micros` for a scope; the test moves it.
class HeldStatisticsClock {
 public:
  explicit HeldStatisticsClock(uint64_t micros = 1000000000) { StatisticsClockTestAccess::UseManual(micros); }
  ~HeldStatisticsClock() { StatisticsClockTestAccess::UseSteady(); }
  HeldStatisticsClock(const HeldStatisticsClock&) = delete;
  HeldStatisticsClock& operator=(const HeldStatisticsClock&) = delete;

  uint64_t Now() const { return StatisticsClock::NowMicros(); }
  void Advance(uint64_t micros) const { StatisticsClockTestAccess::Advance(micros); }
};
