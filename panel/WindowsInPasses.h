#pragma once
// Opens a page's status and summary windows a few at a time. Making a
// window takes the toolkit a while; dozens made in one handler would keep
// the tick, the drawing and a termination request waiting until the last.
// A click opens the first at once (a few, when they are quick to make); the
// rest follow in passes between the tick's events, in the order asked.
#include <cstddef>
#include <deque>
#include <functional>

#include <wx/timer.h>

#include "model/KRTRef.h"

class KRTRemoteConnection;
class KRTUnitGroup;

struct WindowRequest {
  bool summary = false;        // a statistics summary, else status details
  KRTRef<KRTUnitGroup> group;  // null: the summary of the whole service
  KRTRef<KRTRemoteConnection> connection;
};

class WindowsInPasses {
 public:
  using Opener = std::function<void(const WindowRequest&)>;

  // A pass makes one window at least and goes on while it has taken less
  // than kPassBudgetMs, up to kWindowsPerPass: a status window takes tens of
  // milliseconds on a busy machine, and a pass stays well inside the time a
  // ping of the window may wait.
  static constexpr size_t kWindowsPerPass = 3;
  static constexpr long kPassBudgetMs = 40;
  // The pause between passes, in which the tick and the drawing run.
  static constexpr int kPassPauseMs = 20;

  WindowsInPasses();
  ~WindowsInPasses();
  WindowsInPasses(const WindowsInPasses&) = delete;
  WindowsInPasses& operator=(const WindowsInPasses&) = delete;

  // Queues the requests behind those still waiting and runs a pass now.
  // `open` makes one window (or nothing, for an owner that went meanwhile).
  void Open(std::deque<WindowRequest> requests, Opener open);
  // Drops the requests still waiting.
  void Stop();
  size_t Waiting() const { return waiting.size(); }

 private:
  void RunPass();

  std::deque<WindowRequest> waiting;
  Opener opener;
  wxTimer timer;
};
