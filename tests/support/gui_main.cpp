// GoogleTest main for the GUI suite: starts wx once (the display comes from
// Xvfb in the test command) and turns wx asserts into test failures.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <memory>

#include "app/IdleWork.h"
#include "support/GuiProcess.h"
#include "support/WindowManager.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override {
    wxInitAllImageHandlers();
    SendIdleWorkOnlyWhereAsked();  // as the program runs
    return true;
  }
  void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                       const wxChar* msg) override {
    ADD_FAILURE_AT(wxString(file).utf8_str(), line)
        << "wx assert in " << wxString(func).utf8_str() << ": " << wxString(cond).utf8_str() << " "
        << wxString(msg).utf8_str();
  }
};

// A modal dialog that no test's hook answered runs for real; where no test
// presses its buttons either (a restore that failed under load opens the
// connect dialog), it would wait for good and the suite with it, until
// CTest's time-out. Registered first, this hook sees only such dialogs: it
// fails the test and cancels the dialog once it has waited a minute.
class UnansweredDialogWatch : public wxModalDialogHook {
 public:
  UnansweredDialogWatch() { Register(); }
  ~UnansweredDialogWatch() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override {
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
      ADD_FAILURE() << "the dialog \"" << dialog->GetTitle().utf8_string()
                    << "\" waited a minute with nobody to answer it: cancelled";
      dialog->EndModal(wxID_CANCEL);
    });
    timer->StartOnce(60 * 1000);
    watched[dialog] = std::move(timer);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override { watched.erase(dialog); }

 private:
  std::map<wxDialog*, std::unique_ptr<wxTimer>> watched;
};

// GLib reads the user's folders once, at their first use, and keeps them.
// Where a test's temporary home was the first, the toolkit's list of recent
// files went on being saved there after the home was gone, with a warning in
// whichever later test touched the list (the file choosers, the editor's
// pages): read now, they are the entry's own home, which outlives the tests.
void KeepToolkitFoldersInTheEntrysHome() {
  using Folder = const char* (*)();
  if (auto dataFolder = reinterpret_cast<Folder>(dlsym(RTLD_DEFAULT, "g_get_user_data_dir"))) dataFolder();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // no display needed to list
  KeepToTheTestDisplay();
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    ReportNoDisplay();
    return 1;
  }
  KeepToolkitFoldersInTheEntrysHome();
  if (UnderWindowManager() && !WaitForWorkArea()) {
    fprintf(stderr, "the window manager published no work area within 5 s\n");
    return 1;
  }
  int result = 0;
  {
    UnansweredDialogWatch watch;
    result = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
