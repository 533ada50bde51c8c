#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

// The pace of a reader that takes at most `bytesPerSecond` from its socket:
// each byte costs its share of a second. Time it left unused counts for a
// tenth of a second at most (one byte's share at least), so that a quiet
// while does not let it take a burst: no second reads much more than the
// rate, and what it does not read stays in its system's receive buffer.
class FakeReadPace {
 public:
  using Clock = std::chrono::steady_clock;

  // Bytes it may read at `now`; 0 while the share of the time so far is spent.
  size_t Allowed(Clock::time_point now, uint64_t bytesPerSecond) const;
  // When it may read its next byte (`now` or earlier when it may read now).
  Clock::time_point NextByte(Clock::time_point now, uint64_t bytesPerSecond) const;
  void Spend(size_t bytes, Clock::time_point now, uint64_t bytesPerSecond);

 private:
  // Where the reader's unspent time begins at `now`.
  Clock::time_point Unspent(Clock::time_point now, uint64_t bytesPerSecond) const;

  Clock::time_point spentUntil{};
};
