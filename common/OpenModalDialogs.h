#pragma once
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

class KRTRemoteConnection;

// Keeps track of the modal dialogs and message boxes on the stack, each with
// the service it acts on (common/ServiceWindows.h), so that a termination
// request can wait for them, or end them, before it destroys the main
// window, and a service that drops out can end its own.
class KRTOpenModalDialogs : public wxModalDialogHook {
 public:
  KRTOpenModalDialogs() { Register(); }
  ~KRTOpenModalDialogs() override { Unregister(); }

  bool IsAnyOpen();
  // Ends the innermost one as if the user had cancelled it. Only the running
  // loop may be ended, so the outer ones wait for later calls, and a wait
  // for a job (below) is never ended: the caller tries again later.
  void CancelInnermost();
  // Whether a dialog that acts on `service` is open.
  bool IsAnyOpenFor(const KRTRemoteConnection* service);
  // The innermost dialog when it acts on `service` and its loop is the one
  // running (no job wait began inside it); else null.
  wxDialog* InnermostOf(const KRTRemoteConnection* service);
  // The outermost open dialog that acts on `service`; null for none.
  wxDialog* OutermostOf(const KRTRemoteConnection* service);
  // Ends a running dialog as its Escape key would: No on a question, else
  // Cancel.
  void EndAsEscape(wxDialog* dialog);

  // A wait for a job off the GUI thread (common/OffGuiThread.h) runs a loop
  // of its own, like a modal dialog: every tracker counts it as one while a
  // JobWait lives, however its scope is left.
  class JobWait {
   public:
    JobWait() { BeginJobWait(); }
    ~JobWait() { EndJobWait(); }
    JobWait(const JobWait&) = delete;
    JobWait& operator=(const JobWait&) = delete;
  };

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  // Drops entries whose dialog is gone or no longer shown (another hook may
  // have answered a dialog without showing it, so Exit never came).
  void Prune();
  static void BeginJobWait();
  static void EndJobWait();

  // Innermost last.
  struct Entry {
    wxWeakRef<wxDialog> dialog;
    const KRTRemoteConnection* service;
  };
  // The innermost entry whose loop runs, after a prune; null for none, and
  // while the loop of a dialog a tracker ended has not yet returned: the
  // entry below it would be one whose loop does not run yet, and a loop
  // ended before it runs never returns.
  const Entry* Running();
  // Ends `dialog`, with `answer` unless it is a native box.
  static void End(wxDialog* dialog, int answer);

  std::vector<Entry> open;
};

// The program's own tracker, registered on first use; the program makes
// that use at start, before any dialog opens.
KRTOpenModalDialogs& OpenModalDialogs();
// Whether a modal dialog or message box is on the stack: a handler of some
// window may be waiting in it, so no window may be destroyed under it.
inline bool AnyModalDialogOpen() { return OpenModalDialogs().IsAnyOpen(); }
