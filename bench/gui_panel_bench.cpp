// The page refreshes of one tick with 256 unit groups: the service's page,
// shown as the user looks at it, and the Overview page, once with nothing
// changed and once with the rows-dirty flag set. Runs under Xvfb
// (scripts/test).
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <string>

#include "GuiBenchMain.h"
#include "LoggedInService.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/MainWindowTestAccess.h"

namespace {

constexpr int kGroups = 256;

// A main window with one logged-in service of 256 running NTP groups, its
// page built by the first tick.
class Scene {
 public:
  Scene() {
    window = new KRTRCMainDialog(nullptr, "bench");
    window->SetClientSize(1280, 900);
    window->Show();
    KRTRef<KRTDaemon> daemon = NewBenchService();
    for (uint32_t id = 1; id <= kGroups; ++id) {
      KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
      KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 8) + 1));
      auto* group = new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
      group->SetRunning(true);
      group->GetStats()->SetElapsed(uint64_t(id) * 61000000);
      group->GetNTPStats()->SetRequestsSent(id * 1000);
      daemon->AddUnitGroup(group);
    }
    connection = LogInWithoutNetwork(*window, daemon.get());
    overview = OverviewPage(*window);
    page = ShowServicePage(*window, connection);
    if (page == nullptr) return;
    RunPendingWork();
    Refresh(1);
  }

  bool Ok() const { return page != nullptr; }

  ~Scene() {
    connection->ClearPendingCommands();
    connection->Release();
    window->Destroy();
    wxTheApp->ProcessIdle();
  }

  // What the tick does for the pages, with a phase that requests nothing.
  void Refresh(int phase) {
    page->UpdateView(phase);
    overview->UpdateView(phase);
  }

  KRTDaemon* Daemon() const { return connection->GetDaemon(); }

 private:
  KRTRCMainDialog* window = nullptr;
  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  KRTRCDaemonConfigPanel* overview = nullptr;
};

void BM_PageRefreshUnchanged(benchmark::State& state) {
  Scene scene;
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  for (auto _ : state) scene.Refresh(1);
}
BENCHMARK(BM_PageRefreshUnchanged)->Unit(benchmark::kMillisecond);

void BM_PageRefreshRowsDirty(benchmark::State& state) {
  Scene scene;
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  for (auto _ : state) {
    scene.Daemon()->SetRowsDirty(1);
    scene.Refresh(1);
  }
}
BENCHMARK(BM_PageRefreshRowsDirty)->Unit(benchmark::kMillisecond);

// Every running group's runtime moves on by a second, as the statistics
// replies of a running service make it.
void BM_PageRefreshRuntimesMoved(benchmark::State& state) {
  Scene scene;
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  for (auto _ : state) {
    state.PauseTiming();
    KRTDaemon* daemon = scene.Daemon();
    for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i) {
      KRTStats* stats = daemon->GetUnitGroup(i)->GetStats();
      stats->SetElapsed(stats->GetElapsed() + 1000000);
    }
    state.ResumeTiming();
    scene.Refresh(1);
  }
}
BENCHMARK(BM_PageRefreshRuntimesMoved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
