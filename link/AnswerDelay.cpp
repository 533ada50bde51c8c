#include "link/AnswerDelay.h"

#include <algorithm>

void AnswerDelay::Note(duration delay, time_point now) {
  const duration half = flow::kAnswerDelayWindow / 2;
  if (halfBegan == time_point() || now - halfBegan >= half) {
    // A half long past holds nothing that counts.
    previous = halfBegan != time_point() && now - halfBegan < 2 * half ? current : duration::max();
    current = duration::max();
    halfBegan = now;
  }
  current = std::min(current, std::max(delay, duration::zero()));
  estimate = std::min<duration>({current, previous, flow::kAnswerDelayMost});
}
