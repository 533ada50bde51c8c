#pragma once
// A pass over a service's groups that would keep the GUI thread too long on
// a tick runs on a thread of its own: the tick asks for one and shows the
// last that ended, a tick or a second old. A window passes over a service of
// many groups this way, over a few on the tick itself. At most one pass runs
// at a time, and one starts at most once a second, so that the passes take a
// bounded share of a core however many groups a service holds.
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// More groups than this are passed over on a thread of their own: the pass
// over this many takes a fraction of a millisecond.
constexpr size_t kGroupsPassedOnTheTick = 1024;

template <typename Result>
class BackgroundPass {
 public:
  BackgroundPass() = default;
  // Waits for a pass still running; its result goes with it.
  ~BackgroundPass() { Join(); }
  BackgroundPass(const BackgroundPass&) = delete;
  BackgroundPass& operator=(const BackgroundPass&) = delete;

  // Starts `pass` on a thread of its own unless a pass runs or the last
  // started less than a second ago. The pass touches no window, and holds
  // what it reads by references of its own.
  void Request(std::function<Result()> pass) {
    const auto now = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> hold(mutex);
      if (running || (started && now - lastStart < kInterval)) return;
      running = true;
    }
    Join();  // the last pass has ended: its thread has only to return
    started = true;
    lastStart = now;
    try {
      thread = std::thread([this, pass = std::move(pass)] { Run(pass); });
    } catch (const std::system_error&) {
      // No thread to be had now: the last result stays, and a later tick asks again.
      std::lock_guard<std::mutex> hold(mutex);
      running = false;
    }
  }

  // The result of the last pass that ended; none before the first.
  std::optional<Result> Latest() const {
    std::lock_guard<std::mutex> hold(mutex);
    return latest;
  }

 private:
  void Run(const std::function<Result()>& pass) {
    std::optional<Result> result;
    try {
      result.emplace(pass());
    } catch (const std::exception&) {
      // Out of memory: the last result stays, and the next tick asks again.
    }
    std::lock_guard<std::mutex> hold(mutex);
    if (result) latest = std::move(result);
    running = false;
  }

  void Join() {
    if (thread.joinable()) thread.join();
  }

  static constexpr std::chrono::seconds kInterval{1};

  mutable std::mutex mutex;
  bool running = false;          // guarded by the mutex
  std::optional<Result> latest;  // guarded by the mutex
  // The asking thread's own.
  std::thread thread;
  bool started = false;
  std::chrono::steady_clock::time_point lastStart;
};
