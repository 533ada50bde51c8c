#include "link/AnswerDelay.h"

#include <algorithm>

namespace {

// Each new delay moves the estimate by this share of the difference: a
// service whose answers come 100 to 200 ms after it reads, in order, is
// held at about its usual delay, neither its least nor its most.
constexpr int kSmoothing = 8;

}  // namespace

void AnswerDelay::Note(duration delay) {
  delay = std::clamp<duration>(delay, duration::zero(), flow::kAnswerDelayMost);
  estimate = measured ? estimate + (delay - estimate) / kSmoothing : delay;
  measured = true;
}
