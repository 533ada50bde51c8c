#include "app/Termination.h"

#include <wx/evtloop.h>

#include "app/TerminationSignal.h"

namespace {
const int kRetryMilliseconds = 50;
}

KRTTermination::KRTTermination(wxTopLevelWindow* window, std::function<bool()> busy, std::function<void()> stop)
    : window(window), busy(std::move(busy)), stop(std::move(stop)), retryTimer(this) {
  Bind(wxEVT_TIMER, &KRTTermination::OnRetry, this);
}

KRTTermination::~KRTTermination() {
  retryTimer.Stop();
  delete source;
}

bool KRTTermination::Start() {
  if (!InstallTerminationSignalHandler()) return false;
  if (!source) source = wxEventLoopBase::AddSourceForFD(GetTerminationSignalFd(), this, wxEVENT_SOURCE_INPUT);
  return source != nullptr;
}

void KRTTermination::OnReadWaiting() {
  if (TakeTerminationSignals()) Request();
}

void KRTTermination::Request() {
  if (requested) return;  // a second signal does nothing
  requested = true;
  // Never act inside the loop iteration that read the pipe: that may be a
  // nested loop of a dialog, deep inside a handler.
  retryTimer.StartOnce(1);
}

void KRTTermination::OnRetry(wxTimerEvent&) { Proceed(); }

void KRTTermination::Proceed() {
  if (!window || window->IsBeingDeleted()) return;
  if (modalDialogs.IsAnyOpen()) {
    modalDialogs.CancelInnermost();
    retryTimer.StartOnce(kRetryMilliseconds);
    return;
  }
  if (busy && busy()) {
    retryTimer.StartOnce(kRetryMilliseconds);
    return;
  }
  if (stop) {
    stop();
    return;
  }
  window->Hide();
  window->Destroy();
}
