/*
 * Gathers what the service saw: frame counts per type, the frames kept, and counts of open and
 * accepted connections and of answered logins. All of these are under one mutex. Each change
 * notifies the condition variable after the lock is released. The Wait methods block on predicates
 * checked under that lock until they hold or the timeout passes.
 */
#include "fakesvc/FakeRecorder.h"

void FakeRecorder::AddFrame(FakeFrame frame) {
  {
    std::lock_guard<std::mutex> hold(mutex);
    ++counts[frame.type];
    // The type is always counted. The frame is kept only when keepFrames is set or keepFrame
    // accepts it.
    if (keepFrames || (keepFrame && keepFrame(frame.type, frame.payload))) frames.push_back(std::move(frame));
  }
  // Notified after the lock is released, so woken waiters do not at once block on it.
  changed.notify_all();
}

void FakeRecorder::ConnectionOpened() {
  {
    std::lock_guard<std::mutex> hold(mutex);
    ++open;
    ++accepted;
  }
  changed.notify_all();
}

void FakeRecorder::ConnectionClosed() {
  {
    std::lock_guard<std::mutex> hold(mutex);
    // Never goes below zero, even on an unmatched close.
    if (open) --open;
  }
  changed.notify_all();
}

void FakeRecorder::LoginAnswered() {
  {
    std::lock_guard<std::mutex> hold(mutex);
    ++logins;
  }
  changed.notify_all();
}

std::vector<FakeFrame> FakeRecorder::Frames() const {
  std::lock_guard<std::mutex> hold(mutex);
  // Returns a copy, so the caller reads it without the lock.
  return frames;
}

size_t FakeRecorder::CountFrames(uint16_t type) const {
  std::lock_guard<std::mutex> hold(mutex);
  const auto found = counts.find(type);
  return found == counts.end() ? 0 : found->second;
}

void FakeRecorder::ClearFrames() {
  std::lock_guard<std::mutex> hold(mutex);
  frames.clear();
  // Counts are cleared as well, so CountFrames and WaitForFrame count from here on. The connection
  // and login counts stay.
  counts.clear();
}

size_t FakeRecorder::OpenConnections() const {
  std::lock_guard<std::mutex> hold(mutex);
  return open;
}

size_t FakeRecorder::AcceptedConnections() const {
  std::lock_guard<std::mutex> hold(mutex);
  return accepted;
}

size_t FakeRecorder::LoginsAnswered() const {
  std::lock_guard<std::mutex> hold(mutex);
  return logins;
}

// count is 1-based. The caller must hold the mutex, as WaitForFrame does.
const FakeFrame* FakeRecorder::Nth(uint16_t type, size_t count) const {
  for (const FakeFrame& frame : frames) {
    if (frame.type == type && --count == 0) return &frame;
  }
  return nullptr;
}

bool FakeRecorder::WaitUntil(std::chrono::milliseconds timeout, const std::function<bool()>& ready) {
  std::unique_lock<std::mutex> hold(mutex);
  // The predicate runs with the mutex held, so it may read the fields directly. The result is the
  // predicate's value at the end.
  return changed.wait_for(hold, timeout, ready);
}

std::optional<FakeFrame> FakeRecorder::WaitForFrame(uint16_t type, std::chrono::milliseconds timeout,
                                                    size_t count) {
  // 0 is taken as the first frame.
  if (count == 0) count = 1;
  std::unique_lock<std::mutex> hold(mutex);
  if (!keepFrames) {
    // Only counted: the frame's type is all there is to give.
    if (!changed.wait_for(hold, timeout, [&] { return counts[type] >= count; })) return std::nullopt;
    // A frame with only its type filled in.
    return FakeFrame{0, type, {}};
  }
  if (!changed.wait_for(hold, timeout, [&] { return Nth(type, count) != nullptr; })) return std::nullopt;
  // Found again under the same lock. The caller gets a copy, made before the lock is released.
  return *Nth(type, count);
}

bool FakeRecorder::WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout) {
  // Waits for exactly `count` open connections, so it serves for closes as well as opens.
  return WaitUntil(timeout, [&] { return open == count; });
}

bool FakeRecorder::WaitForLoginsAnswered(size_t count, std::chrono::milliseconds timeout) {
  // Any number at or above `count` satisfies it.
  return WaitUntil(timeout, [&] { return logins >= count; });
}
