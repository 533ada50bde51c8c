#pragma once
#include <atomic>
#include <cstdint>

#include "link/ConnectionStanding.h"
#include "link/KRTRemoteConnection.h"

// Puts the clock of the services' standing in a test's hands: it stands
// still until a test moves it, apart from the wall clock (KRTClock), so that
// a test steps the one without the other.
class StandingClockTestAccess {
 public:
  // From now on the clock reads `micros` until moved.
  static void UseManual(int64_t micros) {
    Manual() = micros;
    StandingClock::source = &ReadManual;
  }
  // Stands still where the steady clock is now.
  static void Hold() { UseManual(StandingClock::SteadyMicros()); }
  static void Advance(int64_t micros) { Manual() += micros; }
  static void UseSteady() { StandingClock::source = &StandingClock::SteadyMicros; }

  // The connection heard its service `micros` ago on the standing clock (a
  // negative time: ahead, so that it falls silent in no slow run), as bytes
  // read on its stream stamp it: no daemon record, so a service entered by
  // hand stays unheard.
  static void HeardAgo(KRTRemoteConnection& connection, int64_t micros) {
    const StandingClock::Source previous = StandingClock::source.load();
    const int64_t held = Manual().load();
    UseManual(StandingClock::NowMicros() - micros);
    connection.BeginHandlingReceived();
    connection.EndHandlingReceived(false);
    Manual() = held;
    StandingClock::source = previous;
  }

 private:
  static std::atomic<int64_t>& Manual() {
    static std::atomic<int64_t> micros{0};
    return micros;
  }
  static int64_t ReadManual() { return Manual().load(); }
};

// Holds the standing clock still for a scope.
class HeldStandingClock {
 public:
  HeldStandingClock() { StandingClockTestAccess::Hold(); }
  ~HeldStandingClock() { StandingClockTestAccess::UseSteady(); }
  HeldStandingClock(const HeldStandingClock&) = delete;
  HeldStandingClock& operator=(const HeldStandingClock&) = delete;
};
