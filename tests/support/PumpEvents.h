#pragma once
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <algorithm>

// Runs the wx event loop for about ms milliseconds, so that windows get
// painted and laid out and timers, idle and pending events run. Queued events
// are handled before the loop returns even when a loaded machine lets the
// stop timer fire before the loop's first idle pass.
inline void PumpEvents(int ms) {
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  wxGUIEventLoop loop;
  wxTimer stop;  // its own owner
  stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  stop.StartOnce(std::max(1, ms));
  loop.Run();
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

// Pumps events until `done()` holds or `timeoutMs` has passed; true when it held.
template <typename Predicate>
bool PumpUntil(Predicate done, int timeoutMs = 5000) {
  wxStopWatch watch;
  while (!done()) {
    if (watch.Time() >= timeoutMs) return false;
    PumpEvents(10);
  }
  return true;
}
