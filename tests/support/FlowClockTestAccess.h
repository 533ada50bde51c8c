#pragma once
#include <atomic>
#include <chrono>

#include "link/FlowClock.h"

// Puts the clock of the connections' flow in a test's hands: it stands still
// until the test moves it. A connection thread that sleeps until a rule's
// time learns of a move only when woken (ConnectionTestAccess::Wake).
class FlowClockTestAccess {
 public:
  static void Hold() {
    Held() = FlowClock::Steady().time_since_epoch().count();
    FlowClock::source = &ReadHeld;
  }
  static void Advance(FlowClock::duration span) { Held() += span.count(); }
  static void UseSteady() { FlowClock::source = &FlowClock::Steady; }

 private:
  static std::atomic<FlowClock::duration::rep>& Held() {
    static std::atomic<FlowClock::duration::rep> ticks{0};
    return ticks;
  }
  static FlowClock::time_point ReadHeld() { return FlowClock::time_point(FlowClock::duration(Held().load())); }
};

// Holds the flow's clock still for a scope.
class HeldFlowClock {
 public:
  HeldFlowClock() { FlowClockTestAccess::Hold(); }
  ~HeldFlowClock() { FlowClockTestAccess::UseSteady(); }
  HeldFlowClock(const HeldFlowClock&) = delete;
  HeldFlowClock& operator=(const HeldFlowClock&) = delete;
};
