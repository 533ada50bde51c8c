// The tick of a service page with ten status windows and ten summary
// windows open, on a service of 256 unit groups of 1000 units each: five
// status windows on NTP groups, five on PTP controller groups whose shown
// unit sees 64 controlled masters, ten summaries of the whole service. Once
// with nothing changed, once with the rows-dirty flag set and the units as
// they were; the opening of one status window with its first fill, the
// toolkit's deferred work included; and the time from the click on "Status
// Details" of a 1000-unit group to the window being mapped (target
// <= 150 ms). Runs under Xvfb (scripts/test).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <string>
#include <vector>

#include "GuiBenchMain.h"
#include "LoggedInService.h"
#include "ShortRun.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "app/ProgramWindows.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/MainWindowTestAccess.h"
#include "views/KRTRCStatusDetailsDialog.h"

namespace {

constexpr int kGroups = 256;
constexpr uint32_t kUnits = 1000;
constexpr int kStatusWindows = 10;  // the first five groups NTP, the next five PTP controllers
constexpr int kSummaryWindows = 10;
constexpr int kControlledMasters = 64;

KRTUnitGroup* NewGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 12, uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 12) + 1));
  auto* group = new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
  mac->Add(10);
  ip->Add(10);
  group->AppendUnits(kUnits - 10, mac.get(), ip.get(), nullptr, nullptr);
  group->SetRunning(true);
  group->GetStats()->SetElapsed(uint64_t(id) * 61000000);
  group->GetNTPStats()->SetRequestsSent(id * 1000);
  return group;
}

void MakeController(KRTUnitGroup* group) {
  group->SetKind(kKRTKindPTP);
  group->GetPTPParams()->SetTransmissionType(0);
  group->GetPTPParams()->SetClockMode(2);
  KRTUnit* unit = group->GetUnit(0);
  for (uint32_t i = 0; i < kControlledMasters; ++i) {
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC100000u + i));
    auto* master = new KRTPTPUnicastControlledMaster(address.get(), 1);
    master->SetQualityValid(true);
    master->SetUtilizationValid(true);
    master->SetUtilization(uint8_t(i));
    master->SetAnnounceDurationUs(30500000);
    unit->AddControlledMaster(master);
  }
}

// The main window with one logged-in service, its page built by the first
// tick, and the program's windows.
class Scene {
 public:
  explicit Scene(bool openWindows = true) {
    SetPanelWindowProvider(&program);
    window = new KRTRCMainDialog(nullptr, "bench");
    window->SetClientSize(1280, 900);
    window->Show();
    KRTRef<KRTDaemon> daemon = NewBenchService();
    for (uint32_t id = 1; id <= kGroups; ++id) {
      KRTUnitGroup* group = NewGroup(id);
      if (id > 5 && id <= 10) MakeController(group);
      daemon->AddUnitGroup(group);
    }
    connection = LogInWithoutNetwork(*window, daemon.get());
    page = ShowServicePage(*window, connection);
    if (page == nullptr) return;
    if (openWindows) {
      for (int i = 0; i < kStatusWindows; ++i) OpenStatus(i);
      for (int i = 0; i < kSummaryWindows; ++i) OpenSummary();
    }
    Refresh(1);
    RunPendingWork();
    connection->ClearPendingCommands();
  }

  ~Scene() {
    connection->ClearPendingCommands();
    connection->Release();
    window->Destroy();
    wxTheApp->ProcessIdle();
    SetPanelWindowProvider(nullptr);
  }

  KeptWindow* OpenStatus(int row) {
    KRTUnitGroup* group = Daemon()->GetUnitGroup(size_t(row));
    KeptWindow* status = program.NewStatusDetails(page, group, connection);
    page->GetStatusWindows().push_back(status);
    status->GetWindow()->Show();
    return status;
  }

  void OpenSummary() {
    KeptWindow* summary = program.NewStatisticsSummary(page, connection, nullptr);
    page->GetSummaryWindows().push_back(summary);
    summary->GetWindow()->Show();
  }

  // The page's part of one tick: its requests, its windows, its grid.
  void Refresh(int phase) { page->UpdateView(phase); }

  bool Ok() const { return page != nullptr; }
  KRTDaemon* Daemon() const { return connection->GetDaemon(); }
  KRTRemoteConnection* Connection() const { return connection; }
  KRTRCDaemonConfigPanel* Page() const { return page; }

 private:
  ProgramWindows program;
  KRTRCMainDialog* window = nullptr;
  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
};

// Four ticks per iteration would hide the phases' difference: each
// iteration is one tick, the phases taking turns; the requests queued are
// dropped outside the timing (nothing sends them here).
void RunTicks(benchmark::State& state, Scene& scene, bool rowsDirty) {
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  int phase = 0;
  for (auto _ : state) {
    if (rowsDirty) scene.Daemon()->SetRowsDirty(1);
    scene.Refresh(phase);
    phase = (phase + 1) % 4;
    state.PauseTiming();
    scene.Connection()->ClearPendingCommands();
    state.ResumeTiming();
  }
}

void BM_TickUnchanged(benchmark::State& state) {
  Scene scene;
  RunTicks(state, scene, false);
}
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMillisecond);

void BM_TickRowsDirty(benchmark::State& state) {
  Scene scene;
  RunTicks(state, scene, true);
}
BENCHMARK(BM_TickRowsDirty)->Unit(benchmark::kMillisecond);

// The same page without any window: what the windows add is the difference.
void BM_TickWithoutWindows(benchmark::State& state) {
  Scene scene(false);
  RunTicks(state, scene, false);
}
BENCHMARK(BM_TickWithoutWindows)->Unit(benchmark::kMillisecond);

// Opening: the window built with its unit choice of 1000 items, shown, its
// first tick, and the toolkit's deferred work done.
void BM_OpenStatusWindow(benchmark::State& state) {
  Scene scene(false);
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  for (auto _ : state) {
    KeptWindow* status = scene.OpenStatus(0);
    status->UpdateOnTick(1);
    RunPendingWork();
    state.PauseTiming();
    status->CloseWindow();
    RunPendingWork();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenStatusWindow)->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(5));

// What the user waits for: from the click on the row menu's "Status
// Details" of a 1000-unit group to the window being mapped.
void BM_StatusWindowClickToMapped(benchmark::State& state) {
  Scene scene(false);
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    wxCommandEvent click(wxEVT_MENU, KRTRCDaemonConfigPanel::kStatusDetailsMenuId);
    scene.Page()->GetEventHandler()->ProcessEvent(click);
    if (scene.Page()->GetStatusWindows().empty()) return state.SkipWithError("no window opened");
    KeptWindow* status = scene.Page()->GetStatusWindows().back();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    while (!IsMapped(status->GetWindow())) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10))
        return state.SkipWithError("the window was not mapped");
      if (loop.Pending()) loop.Dispatch();
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    status->CloseWindow();
    RunPendingWork();
    scene.Connection()->ClearPendingCommands();
    state.ResumeTiming();
  }
  state.SetLabel("target <= 150 ms");
}
BENCHMARK(BM_StatusWindowClickToMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(5));

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
