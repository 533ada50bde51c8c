// GoogleTest main for the GUI suite: starts wx once (the display comes from
// Xvfb in the test command) and turns wx asserts into test failures.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>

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
    return true;
  }
  void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                       const wxChar* msg) override {
    ADD_FAILURE_AT(wxString(file).utf8_str(), line)
        << "wx assert in " << wxString(func).utf8_str() << ": " << wxString(cond).utf8_str() << " "
        << wxString(msg).utf8_str();
  }
};

// GTK tries the display once. On a loaded machine the X server can turn a
// connection away for a moment, so wait until it takes one.
bool WaitForDisplay() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (Display* display = XOpenDisplay(nullptr)) {
      XCloseDisplay(display);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

bool ListingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (ListingOnly(argc, argv)) return RUN_ALL_TESTS();  // no display needed to list
  wxApp::SetInstance(new TestApp);
  if (!WaitForDisplay() || !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "cannot start wx: is there a display?\n");
    return 1;
  }
  int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
