#pragma once
// What the connection threads (named "krt-connection") take of the machine
// while the window runs: their CPU time and their wake-ups, each time one
// slept and was woken (its voluntary context switches), as
// tests/support/ConnectionThreadsUsed.h reads them from /proc.
#include <chrono>
#include <functional>

#include "support/ConnectionThreadsUsed.h"

// What it took while `meanwhile` ran (the window's loop, for a while): of
// one core in per cent, and its wake-ups a second; -1 each when no such
// thread ran at both ends.
struct ConnectionThreadRates {
  double cpuPercent = -1;
  double wakeUpsPerSecond = -1;
};

inline ConnectionThreadRates ConnectionThreadOver(const std::function<void()>& meanwhile) {
  const ConnectionThreadsUsed before = ConnectionThreadsUsed::Now();
  const auto began = std::chrono::steady_clock::now();
  meanwhile();
  const ConnectionThreadsUsed used = ConnectionThreadsUsed::Now() - before;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ConnectionThreadRates rates;
  if (before.threads == 0 || used.threads == 0 || seconds <= 0) return rates;
  rates.cpuPercent = 100 * std::chrono::duration<double>(used.cpu).count() / seconds;
  rates.wakeUpsPerSecond = double(used.wakeUps) / seconds;
  return rates;
}
