#pragma once
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

// Keeps track of the modal dialogs and message boxes on the stack, so that a
// termination request can wait for them, or end them, before it destroys the
// main window.
class KRTOpenModalDialogs : public wxModalDialogHook {
 public:
  KRTOpenModalDialogs() { Register(); }
  ~KRTOpenModalDialogs() override { Unregister(); }

  bool IsAnyOpen();
  // Ends the innermost one as if the user had cancelled it. Only the running
  // loop may be ended, so the outer ones wait for later calls, and a wait
  // for a job (below) is never ended: the caller tries again later.
  void CancelInnermost();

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

  std::vector<wxWeakRef<wxDialog>> open;
};

// The program's own tracker, registered on first use; the program makes
// that use at start, before any dialog opens.
KRTOpenModalDialogs& OpenModalDialogs();
// Whether a modal dialog or message box is on the stack: a handler of some
// window may be waiting in it, so no window may be destroyed under it.
inline bool AnyModalDialogOpen() { return OpenModalDialogs().IsAnyOpen(); }
