// The start with restore on and five saved services that accept the TCP
// connection but never answer the login: the time from the start (the main
// window's construction, which starts the link) until the window is shown.
// Target: <= 500 ms. Runs under Xvfb (scripts/test).
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GuiBenchMain.h"
#include "ShortRun.h"
#include "app/KRTRCMainDialog.h"
#include "fakesvc/FakeService.h"
#include "support/ControllerHome.h"
#include "support/PumpEvents.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSilentServices = 5;

void BM_WindowShownWithFiveSilentSavedServices(benchmark::State& state) {
  ControllerHome home(true);
  std::vector<std::unique_ptr<FakeService>> services;
  std::vector<uint8_t> saved;
  for (int i = 0; i < kSilentServices; ++i) {
    FakeServiceOptions options;
    options.bindAddress = "127.0.0." + std::to_string(2 + i);
    options.loginAnswer = FakeLoginAnswer::kNever;
    services.push_back(std::make_unique<FakeService>(options));
    if (!services.back()->Start()) return state.SkipWithError("test service did not start");
    const std::vector<uint8_t> record = SavedConnection(options.bindAddress, services.back()->TcpPort());
    saved.insert(saved.end(), record.begin(), record.end());
  }
  // The start keeps the file: one write serves every start.
  std::ofstream(home.File("rc_connec.krtc"), std::ios::binary)
      .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    auto* window = new KRTRCMainDialog(nullptr, "KRT Remote Control");
    window->Show();
    PumpUntil([window] { return window->IsShownOnScreen(); }, 5000);
    const std::chrono::duration<double> shown = Clock::now() - start;
    state.SetIterationTime(shown.count());
    window->Destroy();  // the logins still under way are given up
    wxTheApp->ProcessIdle();
  }
  state.SetLabel("target <= 500 ms");
}
BENCHMARK(BM_WindowShownWithFiveSilentSavedServices)->UseManualTime()->Iterations(ShortRunIterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::Inherited); }
