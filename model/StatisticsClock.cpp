/*
 * Gives steady-clock microseconds, or a test-set value while the manual flag is on. Both are
 * process-wide atomics, and the value is stored before the flag is raised, so a reader that sees
 * the flag gets the new time.
 */
#include "model/StatisticsClock.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> manualStatisticsClock{false};
std::atomic<uint64_t> manualStatisticsMicros{0};

}  // namespace

uint64_t StatisticsClock::NowMicros() {
  if (manualStatisticsClock) return manualStatisticsMicros;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void StatisticsClock::UseManual(uint64_t micros) {
  manualStatisticsMicros = micros;
  manualStatisticsClock = true;
}

void StatisticsClock::Advance(uint64_t micros) { manualStatisticsMicros += micros; }

void StatisticsClock::UseSteady() { manualStatisticsClock = false; }
