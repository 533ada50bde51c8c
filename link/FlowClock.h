#pragma once
// The clock that paces a connection's flow: when a statistics request may
// leave, when an answer is late, when a probe or the bound's growth is due,
// how long a logout waits. The steady clock, which the labs' steps of the
// computer's clock do not move; tests hold it and move it by hand
// (tests/support/FlowClockTestAccess.h), so that a rule of seconds is
// checked without waiting for it.
#include <atomic>
#include <chrono>

class FlowClock {
 public:
  using clock = std::chrono::steady_clock;
  using time_point = clock::time_point;
  using duration = clock::duration;

  static time_point Now() { return source.load()(); }

 private:
  friend class FlowClockTestAccess;
  using Source = time_point (*)();
  static time_point Steady() { return clock::now(); }
  static std::atomic<Source> source;
};
