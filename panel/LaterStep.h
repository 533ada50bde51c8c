#pragma once
// A step a handler leaves to the event loop after a pause, in place of a
// sleep that would hold the window: it runs once, a step asked for again
// replaces the one waiting, and an owner that goes takes it along unrun.
#include <functional>

#include <wx/timer.h>

class LaterStep {
 public:
  LaterStep();
  ~LaterStep();
  LaterStep(const LaterStep&) = delete;
  LaterStep& operator=(const LaterStep&) = delete;

  void RunAfter(int milliseconds, std::function<void()> step);
  bool IsWaiting() const { return timer.IsRunning(); }

 private:
  wxTimer timer;
  std::function<void()> waiting;
};
