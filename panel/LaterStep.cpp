/*
 * RunAfter keeps one pending step and starts a one-shot timer, whose handler takes the step out
 * and runs it.
 */
#include "panel/LaterStep.h"

#include <utility>

LaterStep::LaterStep() {
  timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // Taken first: the step may ask for another.
    std::function<void()> step = std::move(waiting);
    waiting = nullptr;
    if (step) step();
  });
}

LaterStep::~LaterStep() { timer.Stop(); }

void LaterStep::RunAfter(int milliseconds, std::function<void()> step) {
  waiting = std::move(step);
  timer.StartOnce(milliseconds);
}
