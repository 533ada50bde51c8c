#pragma once
#include <functional>

#include <wx/evtloopsrc.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "common/OpenModalDialogs.h"

// Ends the program on SIGINT or SIGTERM without a question: `stop` ends the
// window (the main window's stops as its close box does, saving the open
// connections); without one the window is hidden and destroyed (the main
// window's destructor shuts the link down and leaves the main loop). That
// happens on the GUI thread from the event loop, never while a modal dialog
// or a tick is on the stack: open dialogs are cancelled one after the other
// first. Only the first signal counts.
class KRTTermination : public wxEvtHandler, private wxEventLoopSourceHandler {
 public:
  // `busy` tells whether the window is inside its tick.
  KRTTermination(wxTopLevelWindow* window, std::function<bool()> busy, std::function<void()> stop = {});
  ~KRTTermination() override;

  // Installs the signal handler and watches its pipe; false when either fails.
  bool Start();
  bool IsRequested() const { return requested; }
  // What a signal leads to; public for callers that end the program alike.
  void Request();

 private:
  void OnReadWaiting() override;
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override {}
  void OnRetry(wxTimerEvent& event);
  // One step: cancel the innermost dialog, or destroy the window when
  // nothing is on the stack any more.
  void Proceed();

  wxWeakRef<wxTopLevelWindow> window;
  std::function<bool()> busy;
  std::function<void()> stop;
  KRTOpenModalDialogs modalDialogs;
  wxEventLoopSource* source = nullptr;
  wxTimer retryTimer;
  bool requested = false;
};
