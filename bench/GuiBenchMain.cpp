#include "GuiBenchMain.h"

#include "app/IdleWork.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "link/RemoteControlSettings.h"
#include "model/AppFolders.h"
#include "support/GuiProcess.h"
#include "support/ControllerHome.h"

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    SendIdleWorkOnlyWhereAsked();  // as the program runs
    return true;
  }
  // A failed check would open a dialog that nobody answers and hold the run
  // for good: it is printed and ends the run as failed.
  void OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                       const wxChar* message) override {
    std::fprintf(stderr, "%s:%d: in %s: assertion \"%s\" failed: %s\n", wxString(file).utf8_str().data(), line,
                 wxString(function).utf8_str().data(), wxString(condition).utf8_str().data(),
                 wxString(message).utf8_str().data());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
};

// Points HOME and XDG_DATA_HOME at a fresh folder in TMPDIR (scripts/bench
// points that into the build folder); empty when none could be made.
std::string MakeOwnHome(const char* program) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" +
                        std::filesystem::path(program).filename().string() + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  setenv("HOME", pattern.c_str(), 1);
  setenv("XDG_DATA_HOME", (pattern + "/.local/share").c_str(), 1);
  return pattern;
}

}  // namespace

// Asked of the toolkit wx runs on: its header is not on the include path,
// nor its library on the link line.
bool IsMapped(wxWindow* window) {
  using Mapped = int (*)(void*);
  static const auto mapped = reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  return mapped != nullptr && mapped(window->GetHandle()) != 0;
}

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
    if (!SaveSettingsOnAFreePort()) {
      std::fprintf(stderr, "cannot write the controller's settings in %s\n", ownHome.c_str());
      return 1;
    }
  }
  KeepToTheTestDisplay();
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    ReportNoDisplay();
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
