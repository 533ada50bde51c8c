#include "fakesvc/FakeReadPace.h"

#include <algorithm>

namespace {

using Nanoseconds = std::chrono::nanoseconds;
constexpr int64_t kSecondNs = 1000000000;
// The most unused time a reader keeps.
constexpr Nanoseconds kMostUnused = std::chrono::milliseconds(100);

// A byte's share of a second, rounded up: a byte's share of time always
// allows a whole byte.
Nanoseconds ByteCost(uint64_t bytesPerSecond) {
  if (bytesPerSecond >= uint64_t(kSecondNs)) return Nanoseconds(1);
  return Nanoseconds((kSecondNs + int64_t(bytesPerSecond) - 1) / int64_t(bytesPerSecond));
}

}  // namespace

FakeReadPace::Clock::time_point FakeReadPace::Unspent(Clock::time_point now, uint64_t bytesPerSecond) const {
  const Clock::duration kept = std::max(kMostUnused, ByteCost(bytesPerSecond));
  return std::max(spentUntil, now - kept);
}

size_t FakeReadPace::Allowed(Clock::time_point now, uint64_t bytesPerSecond) const {
  const Clock::time_point from = Unspent(now, bytesPerSecond);
  if (now <= from) return 0;
  // At most a second of unused time: the product fits in 128 bits whatever the rate.
  const auto unused = std::chrono::duration_cast<Nanoseconds>(now - from).count();
  return size_t(static_cast<unsigned __int128>(unused) * bytesPerSecond / kSecondNs);
}

FakeReadPace::Clock::time_point FakeReadPace::NextByte(Clock::time_point now, uint64_t bytesPerSecond) const {
  return Unspent(now, bytesPerSecond) + ByteCost(bytesPerSecond);
}

void FakeReadPace::Spend(size_t bytes, Clock::time_point now, uint64_t bytesPerSecond) {
  const auto spent = static_cast<unsigned __int128>(bytes) * kSecondNs / bytesPerSecond;
  spentUntil = Unspent(now, bytesPerSecond) + Nanoseconds(int64_t(spent));
}
