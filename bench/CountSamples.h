#pragma once
// How a count the service keeps (frames of a type it read, bytes) grows
// over time: read every tenth of a second on a thread of its own, so that
// the window's waits do not move the samples, and turned into rates over
// whole seconds.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CountSamples {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kEvery{100};

  explicit CountSamples(std::function<size_t()> counted)
      : count(std::move(counted)), thread([this] {
          std::unique_lock<std::mutex> hold(mutex);
          Clock::time_point next = Clock::now();
          do {
            samples.push_back({Clock::now(), count()});
            next += kEvery;
          } while (!stop.wait_until(hold, next, [this] { return stopping; }));
        }) {}
  ~CountSamples() { Stop(); }
  CountSamples(const CountSamples&) = delete;
  CountSamples& operator=(const CountSamples&) = delete;

  // Ends the sampling with a last sample; what it gave stays.
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      if (stopping) return;
      stopping = true;
    }
    stop.notify_all();
    thread.join();
    std::lock_guard<std::mutex> hold(mutex);
    samples.push_back({Clock::now(), count()});
  }

  // The rate of each whole second after the sampling began, one after the
  // other (the last, partial one left out).
  std::vector<double> PerWholeSecond() {
    std::lock_guard<std::mutex> hold(mutex);
    std::vector<double> rates;
    for (size_t from = 0, to; (to = SecondAfter(from)) < samples.size(); from = to) rates.push_back(Rate(from, to));
    return rates;
  }
  // The highest rate over any second that starts at a sample: a burst
  // shows whatever second it falls in. -1 with less than a second sampled.
  double MostInAnySecond() {
    std::lock_guard<std::mutex> hold(mutex);
    double most = -1;
    for (size_t from = 0, to; (to = SecondAfter(from)) < samples.size(); ++from) most = std::max(most, Rate(from, to));
    return most;
  }
  // The rate between the first sample at or after `from` and the last at
  // or before `to`; -1 when they are not two.
  double RateBetween(Clock::time_point from, Clock::time_point to) {
    std::lock_guard<std::mutex> hold(mutex);
    const size_t first = At(from);
    size_t last = At(to);
    if (last == samples.size() || samples[last].at > to) {  // none at `to`: the one before
      if (last == 0) return -1;
      --last;
    }
    return last > first ? Rate(first, last) : -1;
  }
  // The seconds from `from` until the end of the first whole second
  // after `from` whose rate reached `least`; -1 when none did.
  double SecondsUntilRate(Clock::time_point from, double least) {
    std::lock_guard<std::mutex> hold(mutex);
    for (size_t first = At(from), to; (to = SecondAfter(first)) < samples.size(); ++first)
      if (Rate(first, to) >= least) return std::chrono::duration<double>(samples[to].at - from).count();
    return -1;
  }

 private:
  struct Sample {
    Clock::time_point at;
    size_t count;
  };
  // The first sample a second or more after sample `from`.
  size_t SecondAfter(size_t from) const {
    size_t to = from + 1;
    while (to < samples.size() && samples[to].at - samples[from].at < std::chrono::seconds(1)) ++to;
    return to;
  }
  // The first sample at or after `time`.
  size_t At(Clock::time_point time) const {
    size_t i = 0;
    while (i < samples.size() && samples[i].at < time) ++i;
    return i;
  }
  double Rate(size_t from, size_t to) const {
    const double seconds = std::chrono::duration<double>(samples[to].at - samples[from].at).count();
    return double(samples[to].count - samples[from].count) / seconds;
  }

  std::function<size_t()> count;
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  std::vector<Sample> samples;
  std::thread thread;
};
