#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fakesvc/FakeService.h"

// What the service thread saw, for the test thread to look at and wait on:
// the frames received (or, for a long run, only their count by type) and the
// connection counts. Every change wakes the waiters.
class FakeRecorder {
 public:
  using KeepFrame = std::function<bool(uint16_t type, const std::vector<uint8_t>& payload)>;
  FakeRecorder(bool keepFrames, KeepFrame keepFrame) : keepFrames(keepFrames), keepFrame(std::move(keepFrame)) {}

  void AddFrame(FakeFrame frame);
  void ConnectionOpened();
  void ConnectionClosed();
  void LoginAnswered();

  std::vector<FakeFrame> Frames() const;
  size_t CountFrames(uint16_t type) const;
  void ClearFrames();
  size_t OpenConnections() const;
  size_t AcceptedConnections() const;
  size_t LoginsAnswered() const;

  std::optional<FakeFrame> WaitForFrame(uint16_t type, std::chrono::milliseconds timeout, size_t count);
  bool WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout);
  bool WaitForLoginsAnswered(size_t count, std::chrono::milliseconds timeout);

 private:
  // Waits with the lock held until `ready` (called under the lock) is true.
  bool WaitUntil(std::chrono::milliseconds timeout, const std::function<bool()>& ready);
  // The count-th frame of the type, if there are that many; under the lock.
  const FakeFrame* Nth(uint16_t type, size_t count) const;

  const bool keepFrames;
  const KeepFrame keepFrame;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::vector<FakeFrame> frames;
  std::unordered_map<uint16_t, size_t> counts;
  size_t open = 0;
  size_t accepted = 0;
  size_t logins = 0;
};
