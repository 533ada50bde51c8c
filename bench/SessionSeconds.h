#pragma once
// What the benchmarks of a session's faults share: the seconds of a
// session counted from its start, the window running until one of them,
// and the figures of the full run or of the short one.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "ShortRun.h"
#include "link/FrameHeader.h"
#include "support/PumpEvents.h"

// A figure of the full run, or the short mode's.
inline double Full(double full, double brief) { return BenchShortMode() ? brief : full; }

inline double SecondsSince(std::chrono::steady_clock::time_point then) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
}

inline std::chrono::steady_clock::time_point SecondsAfter(std::chrono::steady_clock::time_point from, double seconds) {
  return from + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// The window runs until `seconds` after `from`.
inline void RunUntilSecond(std::chrono::steady_clock::time_point from, double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = SecondsAfter(from, seconds);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  PumpUntil([until] { return Clock::now() >= until; }, int(std::max<int64_t>(left.count(), 0)) + 1000);
}

// Every message type, for a slow reader slow over each.
inline std::vector<uint16_t> EveryMessageType() {
  std::vector<uint16_t> types;
  for (uint16_t type = kKRTMsgLogin; type <= kKRTMsgLeapSecondApplied; ++type) types.push_back(type);
  return types;
}
