#pragma once
// A job that can take long (reading and decoding a large file) runs on a
// thread of its own while the windows go on drawing and the timers ticking;
// its result comes back on the GUI thread. Meanwhile every window is
// disabled, so that no second action starts, the pointer says that the
// program is busy, and the wait counts as a modal step (a termination
// request waits for it, and no page is destroyed under it). The job touches
// no window, and the caller holds no model lock, which the job may take.
#include <functional>
#include <optional>
#include <utility>

// Runs `job` and returns once it has ended; an exception it throws is thrown
// here. A job that ends within a moment is waited for without a loop.
void WaitForJob(const std::function<void()>& job);

template <typename Job>
auto RunOffGuiThread(Job job) -> decltype(job()) {
  std::optional<decltype(job())> result;
  WaitForJob([&] { result.emplace(job()); });
  return std::move(*result);
}
