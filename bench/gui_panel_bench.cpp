// The page refreshes of one tick with 256 unit groups: the service's page,
// shown as the user looks at it, and the Overview page, once with nothing
// changed and once with the rows-dirty flag set. Then a service of 16,
// 1,000, 5,000 and 65,536 one-unit groups: a tick with its page shown, the
// statistics moved on as a running service's replies move them (or the rows
// rebuilt), with the drawing it causes, on the GUI thread (target: at most
// twice the time of 16 groups, and <= 20 ms); the pass over every group, on the tick
// or on a thread of its own; a selection of every row to the buttons it
// enables (target <= 250 ms); and the time from the page's first selection
// to its first drawing, with the process's resident memory then and what
// showing the page added to it. Runs under Xvfb (scripts/test).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/grid.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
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
#include "panel/GroupFileActions.h"
#include "panel/GroupsTick.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/ToolButtonStates.h"
#include "support/MainWindowTestAccess.h"

namespace {

constexpr int kGroups = 256;

KRTUnitGroup* NewTenUnitGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 8) + 1));
  return new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
}

KRTUnitGroup* NewOneUnitGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id, uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "bench";
  settings.interfaceIndex = 3;
  settings.name = "Group " + std::to_string(id);
  settings.prefixLength = 8;
  KRTUnitGroupParts parts;
  parts.unitCount = 1;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  return new KRTUnitGroup(settings, parts);
}

// A main window with one logged-in service of running NTP groups (ten
// units each, or one), its page shown unless asked otherwise.
class Scene {
 public:
  static constexpr size_t kRowsInView = 64;     // more than the grid shows
  static constexpr size_t kSliceInTurn = 1024;  // more than a tick's replies

  explicit Scene(int groups = kGroups, bool oneUnit = false, bool show = true) {
    window = new KRTRCMainDialog(nullptr, "bench");
    window->SetClientSize(1280, 900);
    window->Show();
    KRTRef<KRTDaemon> daemon = NewBenchService();
    for (uint32_t id = 1; id <= uint32_t(groups); ++id) {
      KRTUnitGroup* group = oneUnit ? NewOneUnitGroup(id) : NewTenUnitGroup(id);
      group->SetRunning(true);
      group->GetStats()->SetElapsed(uint64_t(id) * 61000000);
      group->GetNTPStats()->SetRequestsSent(id * 1000);
      daemon->AddUnitGroup(group);
    }
    connection = LogInWithoutNetwork(*window, daemon.get());
    overview = OverviewPage(*window);
    RunPendingWork();
    if (show) Show();
  }

  // The service's page brought to the front and drawn, and a tick on it.
  bool Show() {
    page = ShowServicePage(*window, connection);
    if (page == nullptr) return false;
    RunPendingWork();
    Refresh(1);
    if (wxWindow* grid = page->FindWindow(KRTRCDaemonConfigPanel::kGridId))
      dynamic_cast<wxGrid*>(grid)->GetGridWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        ++gridPaints;
        event.Skip();
      });
    return true;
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

  // Statistics move on by a second, as a running service's replies move
  // them: a connection asks a service of many groups for theirs in turn, so
  // at a tick those of the rows in view and of a slice of others move; or,
  // the worst case, those of every group.
  void MoveStatistics(bool everyGroup) {
    KRTDaemon* daemon = Daemon();
    const size_t count = daemon->GetUnitGroupCount();
    if (count == 0) return;
    const size_t inView = everyGroup ? count : std::min(count, kRowsInView);
    for (size_t i = 0; i < inView; ++i) MoveGroupStatistics(daemon->GetUnitGroup(i));
    for (size_t i = 0; !everyGroup && i < std::min(count, kSliceInTurn); ++i) {
      MoveGroupStatistics(daemon->GetUnitGroup(nextInTurn));
      nextInTurn = (nextInTurn + 1) % count;
    }
  }

  KRTDaemon* Daemon() const { return connection->GetDaemon(); }
  KRTRCDaemonConfigPanel* Page() const { return page; }
  // What the tick changed, drawn now: the toolkit would draw it at its
  // next frame, after the tick has returned.
  void Draw() { window->Update(); }

  int GridPaints() const { return gridPaints; }

  // The window's own 250 ms timer would tick in the middle of a measurement
  // that lets the toolkit draw: while the bench ticks by hand, the window's
  // own handlers (the timer's among them) are off; the page's and the
  // grid's, which draw, are their own.
  void TickByHandOnly(bool byHand) { window->SetEvtHandlerEnabled(!byHand); }

 private:
  KRTRCMainDialog* window = nullptr;
  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  KRTRCDaemonConfigPanel* overview = nullptr;
  int gridPaints = 0;
  size_t nextInTurn = 0;

  static void MoveGroupStatistics(KRTUnitGroup* group) {
    KRTStats* stats = group->GetStats();
    stats->SetElapsed(stats->GetElapsed() + 1000000);
    KRTStats* ntp = group->GetNTPStats();
    ntp->SetRequestsSent(ntp->GetRequestsSent() + 16);
  }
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

// The counts of one-unit groups a service may hold; the short mode's check
// that the benchmark works stays with the smaller two.
std::vector<int> ManyGroupCounts() {
  if (BenchShortMode()) return {16, 1000};
  return {16, 1000, 5000, 65536};
}

void GroupCounts(benchmark::internal::Benchmark* bench) {
  for (int groups : ManyGroupCounts()) bench->Arg(groups);
}

// What changes between two ticks: the statistics of the rows in view and
// of a slice of others in turn; every group's statistics; or the rows, as
// each group the service reports at a login rebuilds them.
enum TickChange { kInTurn, kEveryGroup, kRowsRebuilt };

// Every count with the statistics moving in turn; the other changes for the
// smallest and the largest.
void TickCases(benchmark::internal::Benchmark* bench) {
  const std::vector<int> counts = ManyGroupCounts();
  for (int groups : counts) bench->Args({groups, kInTurn});
  bench->Args({counts.back(), kEveryGroup});
  for (int groups : {counts.front(), counts.back()}) bench->Args({groups, kRowsRebuilt});
}

// A tick of the shown page of a service of many groups, with what the
// toolkit then draws.
void BM_ManyGroupsTick(benchmark::State& state) {
  const auto change = TickChange(state.range(1));
  Scene scene(int(state.range(0)), true);
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  scene.TickByHandOnly(true);
  const int paintsBefore = scene.GridPaints();
  for (auto _ : state) {
    state.PauseTiming();
    if (change == kRowsRebuilt)
      scene.Daemon()->SetRowsDirty(1);
    else
      scene.MoveStatistics(change == kEveryGroup);
    state.ResumeTiming();
    scene.Refresh(1);
    scene.Draw();
  }
  scene.TickByHandOnly(false);
  // A tick that changed cells in view draws the grid once.
  state.counters["grid_paints"] = double(scene.GridPaints() - paintsBefore) / double(state.iterations());
  state.SetLabel("GUI thread; target <= 2 x the 16 groups' time, <= 20 ms");
}
BENCHMARK(BM_ManyGroupsTick)->Apply(TickCases)->ArgNames({"groups", "change"})->Unit(benchmark::kMillisecond);

// The pass over every group that the tool buttons and the summed
// statistics need: on the tick up to kGroupsPassedOnTheTick groups, past
// that on a thread of its own once a second.
void BM_ManyGroupsPass(benchmark::State& state) {
  KRTRef<KRTDaemon> daemon = NewBenchService();
  for (uint32_t id = 1; id <= uint32_t(state.range(0)); ++id) {
    KRTUnitGroup* group = NewOneUnitGroup(id);
    group->SetRunning(true);
    daemon->AddUnitGroup(group);
  }
  for (auto _ : state) {
    const GroupsTick tick = ReadSharedGroupsTick(daemon.get(), ShareUnitGroups(*daemon), {});
    benchmark::DoNotOptimize(tick.anyRunning);
  }
}
BENCHMARK(BM_ManyGroupsPass)->Apply(GroupCounts)->Unit(benchmark::kMillisecond);

// A selection of every row, as a drag, Shift+End or Ctrl+A makes it, to the
// tool buttons it enables (Stop, the groups running), the toolkit's pending
// work run as the event loop runs it; no tick comes meanwhile.
void BM_SelectionToButtons(benchmark::State& state) {
  Scene scene(int(state.range(0)), true);
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  auto* grid = dynamic_cast<wxGrid*>(scene.Page()->FindWindow(KRTRCDaemonConfigPanel::kGridId));
  auto* stop = dynamic_cast<krtModernButton*>(
      scene.Page()->FindWindow(KRTRCDaemonConfigPanel::kToolButtonId + kBtnStopGroups));
  if (grid == nullptr || stop == nullptr) return state.SkipWithError("no grid or no Stop button");
  scene.TickByHandOnly(true);
  for (auto _ : state) {
    state.PauseTiming();
    grid->ClearSelection();
    for (int pass = 0; pass < 100 && stop->IsButtonEnabled(); ++pass) RunPendingWork();
    state.ResumeTiming();
    grid->SelectBlock(0, 0, grid->GetNumberRows() - 1, grid->GetNumberCols() - 1);
    for (int pass = 0; pass < 1000 && !stop->IsButtonEnabled(); ++pass) RunPendingWork();
    if (!stop->IsButtonEnabled()) {
      state.SkipWithError("the buttons did not follow the selection");
      break;
    }
  }
  scene.TickByHandOnly(false);
  state.SetLabel("target <= 250 ms");
}
BENCHMARK(BM_SelectionToButtons)->Apply(GroupCounts)->Unit(benchmark::kMillisecond);

// A line of /proc/self/status ("VmRSS:") in bytes.
double StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::strtod(line.c_str() + key.size(), nullptr) * 1024;
  return 0;
}

// The page's first selection to its first drawing, its controls built on
// the way; the memory once the first is drawn (run one count per process
// for figures untouched by the memory earlier benchmarks gave back).
void BM_ManyGroupsFirstShown(benchmark::State& state) {
  double resident = 0;
  double added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Scene scene(int(state.range(0)), true, false);
      const double before = StatusBytes("VmRSS:");
      const auto start = std::chrono::steady_clock::now();
      const bool shown = scene.Show();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!shown) {
        state.SkipWithError("the service's page was not shown");
        break;
      }
      // The first scene's figures: later ones reuse the memory it gave back.
      if (resident == 0) {
        resident = StatusBytes("VmRSS:");
        added = resident - before;
      }
      state.SetIterationTime(seconds);
    }
    state.ResumeTiming();
  }
  state.counters["rss_MB"] = resident / 1e6;
  state.counters["page_added_MB"] = added / 1e6;
}
BENCHMARK(BM_ManyGroupsFirstShown)->Apply(GroupCounts)->UseManualTime()->Iterations(ShortRunIterations(3))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
