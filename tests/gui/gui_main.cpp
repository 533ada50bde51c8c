// GoogleTest main for the GUI suite: starts wx once (the display comes from
// Xvfb in the test command) and turns wx asserts into test failures.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/IdleWork.h"

// GTK, GLib, D-Bus and fontconfig keep process-lifetime allocations that the
// leak checker would report; our own code is still checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\n"
         "leak:libX11.so\nleak:libatk\nleak:libharfbuzz.so\nleak:libgdk_pixbuf\n"
         // libcrypto's per-thread state of a connection thread still ending at exit.
         "leak:libcrypto.so\n";
}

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

// GTK opens the display once, and on a loaded machine that can fail for a
// moment. The suite then starts again as a fresh process, a few times at
// most; this returns only when the attempts are used up.
void StartAgain(char** originalArgv) {
  const char* previous = std::getenv("KRT_GUI_START_ATTEMPT");
  const int attempt = previous ? std::atoi(previous) + 1 : 1;
  if (attempt > 4) return;
  setenv("KRT_GUI_START_ATTEMPT", std::to_string(attempt).c_str(), 1);
  fprintf(stderr, "the toolkit did not start; starting again (%d)\n", attempt);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  execv("/proc/self/exe", originalArgv);
}

bool ListingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // GoogleTest and GTK take their flags out of argv; a new start needs them all.
  std::vector<char*> originalArgv(argv, argv + argc + 1);
  testing::InitGoogleTest(&argc, argv);
  if (ListingOnly(argc, argv)) return RUN_ALL_TESTS();  // no display needed to list
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    StartAgain(originalArgv.data());
    fprintf(stderr, "cannot start wx: is there a display?\n");
    return 1;
  }
  int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
