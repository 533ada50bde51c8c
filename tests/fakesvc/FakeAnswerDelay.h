#pragma once
// A loaded service reads at once but answers later: the span of its delay
// and the answers it holds back meanwhile.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

// The span, set from any thread, and the time each answer may leave, drawn
// on the service thread.
class FakeAnswerDelay {
 public:
  using Clock = std::chrono::steady_clock;

  FakeAnswerDelay();  // seeds its generator, once

  // 0 and 0: off. A negative time counts as 0, a most below the least as
  // the least.
  void Set(std::chrono::milliseconds least, std::chrono::milliseconds most);
  bool IsOn() const { return span.load() != 0; }
  // When the answer to a frame handled at `handled` may leave: a time drawn
  // uniformly from the span after it; `handled` itself while off.
  Clock::time_point DueAfter(Clock::time_point handled);

 private:
  // The least in the high half, the most in the low one, in milliseconds:
  // one word, so that a draw never sees half of a change.
  std::atomic<uint64_t> span{0};
  std::mt19937_64 generator;
};

// The answers of one connection held back, in the order the service made
// them: each leaves at its time, but never ahead of one made before it.
class FakeHeldAnswers {
 public:
  using Clock = std::chrono::steady_clock;
  struct Answer {
    Clock::time_point due;
    std::vector<uint8_t> frame;
    // Stands for the answer for every group, which the service streams
    // from its model once it is due rather than holding a copy of each.
    bool everyGroup = false;
  };

  // Holds an answer until `due`, or until the one before it leaves where
  // that is later.
  void Hold(Clock::time_point due, std::vector<uint8_t> frame, bool everyGroup);
  bool IsEmpty() const { return answers.empty(); }
  // The time of the next one, while one waits.
  std::optional<Clock::time_point> NextDue() const;
  // The next one, once it is due at `now`.
  std::optional<Answer> TakeDue(Clock::time_point now);

 private:
  std::deque<Answer> answers;
  Clock::time_point lastDue{};
};
