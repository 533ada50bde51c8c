#include "panel/WindowsInPasses.h"

#include <utility>

#include <wx/stopwatch.h>

#include "link/KRTRemoteConnection.h"
#include "model/KRTUnitGroup.h"

WindowsInPasses::WindowsInPasses() {
  timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunPass(); });
}

WindowsInPasses::~WindowsInPasses() { timer.Stop(); }

void WindowsInPasses::Open(std::deque<WindowRequest> requests, Opener open) {
  if (requests.empty()) return;
  opener = std::move(open);
  for (WindowRequest& request : requests) waiting.push_back(std::move(request));
  RunPass();
}

void WindowsInPasses::Stop() {
  timer.Stop();
  waiting.clear();
}

void WindowsInPasses::RunPass() {
  const wxStopWatch pass;
  for (size_t made = 0; made < kWindowsPerPass && !waiting.empty() && (made == 0 || pass.Time() < kPassBudgetMs);
       ++made) {
    // Taken off the queue first: the opener may show a message box, in whose
    // loop a pass of the timer could run.
    const WindowRequest request = std::move(waiting.front());
    waiting.pop_front();
    opener(request);
  }
  if (!waiting.empty() && !timer.IsRunning()) timer.StartOnce(kPassPauseMs);
}
