#include "GuiBenchMain.h"

#include "app/IdleWork.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Under AddressSanitizer (the sanitizer build runs the benchmarks too):
// GTK, GLib, D-Bus and fontconfig keep process-lifetime allocations that
// the leak checker would report; our own code is still checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\n"
         "leak:libX11.so\nleak:libatk\nleak:libharfbuzz.so\nleak:libgdk_pixbuf\nleak:libcrypto.so\n";
}

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    SendIdleWorkOnlyWhereAsked();  // as the program runs
    return true;
  }
};

// Points HOME and XDG_DATA_HOME at a fresh folder; empty when none could be made.
std::string MakeOwnHome(const char* program) {
  std::string pattern = "/tmp/" + std::filesystem::path(program).filename().string() + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  setenv("HOME", pattern.c_str(), 1);
  setenv("XDG_DATA_HOME", (pattern + "/.local/share").c_str(), 1);
  return pattern;
}

}  // namespace

void RunPendingWork() {
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  for (int round = 0; round < 3; ++round) {
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

int RunGuiBenchmarks(int argc, char** argv, BenchHome home) {
  benchmark::Initialize(&argc, argv);
  std::string ownHome;
  if (home == BenchHome::OwnFolder) {
    ownHome = MakeOwnHome(argv[0]);
    if (ownHome.empty()) {
      std::perror("cannot make the bench's home folder");
      return 1;
    }
  }
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "cannot start wx: is there a display?\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  if (!ownHome.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(ownHome, ignored);
  }
  return 0;
}
