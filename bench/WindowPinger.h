#pragma once
// How long a whole program's window takes to answer: it is pinged with
// _NET_WM_PING (the toolkit answers it between two events on the main
// thread, the way a window manager tells a frozen window); a ping not yet
// answered counts with its age so far.
#include <algorithm>
#include <chrono>
#include <utility>

#include "ChildProcess.h"

constexpr std::chrono::milliseconds kPingEvery(10);

// One ping at a time, each sent kPingEvery after the last was answered.
class Pinger {
 public:
  using Clock = std::chrono::steady_clock;

  Pinger(XSession& x, XSession::Window window) : x(x), window(window) {}

  // Sends a ping when one is due, then waits up to `limit` for its answer.
  // True when a ping was answered.
  bool Step(std::chrono::milliseconds limit) {
    const Clock::time_point now = Clock::now();
    if (outstanding == 0 && now >= nextPing) {
      outstanding = ++lastId;
      sentAt = now;
      if (!x.SendPing(window, outstanding)) outstanding = 0;
    }
    const long answered = x.WaitForPingAnswer(limit);
    const Clock::time_point then = Clock::now();
    if (outstanding != 0) worst = std::max(worst, then - sentAt);
    if (answered == 0 || answered != outstanding) return false;
    lastAnswer = {sentAt, then};
    outstanding = 0;
    nextPing = then + kPingEvery;
    return true;
  }

  // When the last answered ping was sent, and when its answer came.
  std::pair<Clock::time_point, Clock::time_point> LastAnswer() const { return lastAnswer; }
  double WorstMilliseconds() const { return std::chrono::duration<double, std::milli>(worst).count(); }
  void ForgetWorst() { worst = Clock::duration::zero(); }

 private:
  XSession& x;
  const XSession::Window window;
  long lastId = 0;
  long outstanding = 0;
  Clock::time_point sentAt;
  Clock::time_point nextPing;
  std::pair<Clock::time_point, Clock::time_point> lastAnswer;
  Clock::duration worst = Clock::duration::zero();
};

// Pings until one is answered; false when none was within `limit`.
inline bool AwaitAnswer(Pinger& pinger, std::chrono::milliseconds limit) {
  const Pinger::Clock::time_point end = Pinger::Clock::now() + limit;
  while (Pinger::Clock::now() < end)
    if (pinger.Step(kPingEvery)) return true;
  return false;
}
