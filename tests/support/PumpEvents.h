#pragma once
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>

// Runs the wx event loop for about ms milliseconds, so that windows get
// painted and laid out and timers, idle and pending events run.
inline void PumpEvents(int ms) {
  wxGUIEventLoop loop;
  wxTimer stop;  // its own owner
  stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  stop.StartOnce(std::max(1, ms));
  loop.Run();
}
