#pragma once
// A wait with a time limit, for tests of every layer.
#include <chrono>
#include <functional>
#include <thread>

// True once `done` holds; false when `limit` passed first.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
