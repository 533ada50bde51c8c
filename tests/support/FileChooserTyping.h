#pragma once
// Drives the toolkit's own file or folder chooser as a user does: the path
// is typed where a user types one (the name field of a save dialog, the
// location field of the others) and the dialog is accepted. The chooser's current
// folder stays the one it opened in, as it does when a user types a path
// into another folder. GTK is loaded with wx; its functions are found at run
// time.
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <string>

#include "support/ChooserWidget.h"
#include "support/OwnDisplay.h"
#include "support/ToolkitCall.h"

class FileChooserTyping {
 public:
  FileChooserTyping() {
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
  }

  // From a modal hook's Enter: returns wxID_NONE, so that the chooser is
  // shown; the path is typed and accepted inside its own modal loop. A
  // chooser that does not take it in a minute is cancelled, and the test
  // fails rather than hangs. A path that is there already is replaced, as if
  // the user confirmed the chooser's question.
  int TypeAndAccept(wxDialog* dialog, const std::string& path) {
    EXPECT_TRUE(OnADisplayOfItsOwn());
    using Connect = unsigned long (*)(void*, const char*, void*, void*, void*, int);
    ToolkitCall<Connect>("g_signal_connect_data")(dialog->GetHandle(), "confirm-overwrite",
                                                  reinterpret_cast<void*>(&ConfirmOverwrite), nullptr, nullptr, 0);
    chooser = dialog;
    typed = path;
    watch.Start();
    timer.Start(20);
    return wxID_NONE;
  }

  // A save dialog only: the name field gets the path without the chooser
  // being shown (GTK refuses to accept a path into a folder that is not
  // there); returns OK.
  static int TypeWithoutShowing(wxFileDialog* dialog, const std::string& path) {
    ToolkitCall<void (*)(void*, const char*)>("gtk_file_chooser_set_current_name")(dialog->GetHandle(), path.c_str());
    return wxID_OK;
  }

 private:
  static int ConfirmOverwrite(void*, void*) {
    constexpr int kAcceptFilename = 1;  // GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME
    return kAcceptFilename;
  }

  // Types and accepts once the chooser is up and at rest, and again whenever
  // it is at rest and still up: the chooser may have turned the path down,
  // or asked for its accept while the dialog's accept button was still
  // greyed (the button follows the typed path a moment after the typing),
  // which leaves the dialog waiting for the next accept. Nothing is typed
  // while the chooser works (FileChooserIsBusy): the folder it reads may put
  // another name back, and an accept cancels the lookup of the one before,
  // so that tries at a fixed pace could keep one another from ever ending on
  // a loaded machine. The limit is only against a chooser that never takes
  // the path.
  void Step() {
    constexpr int kAccept = -3, kCancel = -6;
    constexpr long kHangMs = 60000;
    auto respond = ToolkitCall<void (*)(void*, int)>("gtk_dialog_response");
    if (!chooser) {
      timer.Stop();
      return;
    }
    if (!chooser->IsModal()) return;
    void* dialog = chooser->GetHandle();
    if (watch.Time() > kHangMs) {
      ADD_FAILURE() << "the file chooser did not take " << typed << " in " << kHangMs / 1000 << " s";
      respond(dialog, kCancel);
    } else if (!FileChooserIsBusy(dialog)) {
      auto* files = dynamic_cast<wxFileDialog*>(chooser.get());
      if (files && files->HasFlag(wxFD_SAVE)) {
        TypeWithoutShowing(files, typed);
      } else {
        ToolkitCall<void (*)(void*, const char*, ...)>("g_signal_emit_by_name")(FindFileChooserWidget(dialog),
                                                                                "location-popup", typed.c_str());
      }
      respond(dialog, kAccept);
    }
  }

  wxWeakRef<wxDialog> chooser;
  std::string typed;
  wxStopWatch watch;
  wxTimer timer;
};
