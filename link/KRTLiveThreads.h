#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

// Counts the running threads of one owner and lets another thread wait, with
// a time limit, until none runs. Owner and threads share it, so a thread can
// report its end as its very last act, after it has released the owner.
class KRTLiveThreads {
 public:
  void Started() {
    std::lock_guard<std::mutex> hold(mutex);
    ++count;
  }
  void Ended() {
    std::lock_guard<std::mutex> hold(mutex);
    --count;
    changed.notify_all();
  }
  bool Any() const {
    std::lock_guard<std::mutex> hold(mutex);
    return count > 0;
  }
  // True once no thread runs; false when the limit passed first.
  bool WaitUntilNone(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> hold(mutex);
    return changed.wait_for(hold, limit, [this] { return count == 0; });
  }

 private:
  mutable std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};
