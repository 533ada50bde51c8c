/*
 * Turns a delay span set from any thread into a due time for each answer, and keeps a connection's
 * held answers in the order they were made. Set packs the least and the most, clamped to
 * milliseconds, into one atomic word. DueAfter reads that word once and draws uniformly in
 * microseconds. Hold never lets an answer's due time fall below that of the one before it, so only
 * the front of the queue needs checking.
 */
#include "fakesvc/FakeAnswerDelay.h"

#include <algorithm>
#include <limits>

namespace fake_answer_delay {
namespace {

constexpr int kHalfBits = 32;
constexpr uint64_t kHalfMask = std::numeric_limits<uint32_t>::max();

uint64_t Milliseconds(std::chrono::milliseconds time) {
  // Clamps to 0 … 2^32 − 1, so each value fits a half: a negative time becomes 0.
  return uint64_t(std::clamp<int64_t>(time.count(), 0, int64_t(kHalfMask)));
}

}  // namespace
}  // namespace fake_answer_delay

FakeAnswerDelay::FakeAnswerDelay() : generator(std::random_device()()) {}

void FakeAnswerDelay::Set(std::chrono::milliseconds least, std::chrono::milliseconds most) {
  using fake_answer_delay::Milliseconds;
  const uint64_t low = Milliseconds(least);
  // Least 5 ms and most 3 ms gives (5 << 32) | 5, because the most is raised to the least. 0 and 0
  // gives 0, which is off. Least 0 and most 10 gives 10, which is on.
  span = low << fake_answer_delay::kHalfBits | std::max(low, Milliseconds(most));
}

FakeAnswerDelay::Clock::time_point FakeAnswerDelay::DueAfter(Clock::time_point handled) {
  // One load, so the least and the most come from the same Set.
  const uint64_t now = span;
  if (now == 0) return handled;
  // Drawn in microseconds: a span of a millisecond or two still spreads.
  const int64_t least = int64_t(now >> fake_answer_delay::kHalfBits) * 1000;
  const int64_t most = int64_t(now & fake_answer_delay::kHalfMask) * 1000;
  const std::chrono::microseconds delay(std::uniform_int_distribution<int64_t>(least, most)(generator));
  return handled + std::chrono::duration_cast<Clock::duration>(delay);
}

void FakeHeldAnswers::Hold(Clock::time_point due, std::vector<uint8_t> frame, bool everyGroup) {
  // The due times in the queue never decrease, so the front is always the earliest due.
  lastDue = std::max(due, lastDue);
  answers.push_back(Answer{lastDue, std::move(frame), everyGroup});
}

std::optional<FakeHeldAnswers::Clock::time_point> FakeHeldAnswers::NextDue() const {
  if (answers.empty()) return std::nullopt;
  return answers.front().due;
}

std::optional<FakeHeldAnswers::Answer> FakeHeldAnswers::TakeDue(Clock::time_point now) {
  // Nothing waits, or the front, and so every later answer, is not yet due.
  if (answers.empty() || answers.front().due > now) return std::nullopt;
  Answer answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}
