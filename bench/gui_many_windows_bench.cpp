// What a click on a page of many groups costs the window, in the program's
// own main window with the program's windows, under Xvfb; every figure is
// taken from the click on, the window's own tick running throughout. The
// window's answer is the longest the event loop was held: a 10 ms timer's
// longest gap between two of its turns, which is what a ping of the window
// manager would wait at most.
//
// Status details of 200 and of 5,000 selected rows (groups of ten units),
// the question answered Yes:
//   windows        the windows opened                               <= 50
//   worst_gap_ms   the loop's longest hold, click included          <= 250
//   worst_gap_open_ms  the same over two seconds with all open      <= 250
//   open_s         from the click to the last window shown          none
//   rss_growth_mb  resident memory the windows added                none
//   end_ms         SIGTERM to the main window gone, all of them      <= 2000
//                  open (the program's own handler and close)
// A group file of 20,000 one-unit groups opened over a logged-in test
// service's one group, through the real file chooser and question:
//   worst_gap_ms   the loop's longest hold, from the question's Yes  <= 100
//                  until the service has every group
//   all_s          from the Yes until the service has them all       none
//   in_order       the service got the groups in the file's order    1
//   kept           the login held throughout                         1
// KRT_BENCH_SHORT=1 makes it a check that it works: 60 rows, 2,000 groups.
#include <benchmark/benchmark.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GuiBenchMain.h"
#include "LoggedInPage.h"
#include "OneUnitGroup.h"
#include "app/ProgramWindows.h"
#include "fakesvc/FakeService.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitCountLimit.h"
#include "panel/GroupFileActions.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/GroupPageControls.h"

namespace many_windows_bench {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A line of /proc/self/status ("VmRSS:") in MB.
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024;
  return 0;
}

KRTUnitGroup* TenUnitGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 4, uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 4) + 1));
  return new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
}

void BM_StatusDetailsOfSelectedRows(benchmark::State& state) {
  const int rows = int(state.range(0));
  ProgramWindows program;
  SetPanelWindowProvider(&program);
  std::vector<KRTUnitGroup*> groups;
  for (int id = 1; id <= rows; ++id) groups.push_back(TenUnitGroup(uint32_t(id)));
  LoggedInPage scene(groups);
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  scene.Grid()->SelectBlock(0, 0, rows - 1, 0);
  RunFor(std::chrono::milliseconds(600));  // the buttons follow the selection

  for (auto _ : state) {
    if (scene.Page() == nullptr) return state.SkipWithError("the service's page went with its login");
    Answers answers;
    LoopWatch watch;
    const double rssBefore = StatusMegabytes("VmRSS:");
    const Clock::time_point click = Clock::now();
    watch.Forget();
    ClickTool(page, kBtnStatusDetails);
    const size_t wanted = std::min<size_t>(size_t(rows), 50);
    const bool all = RunUntil([&] { return !scene.Page() || page->GetStatusWindows().size() >= wanted; },
                              std::chrono::seconds(60));
    if (scene.Page() == nullptr) return state.SkipWithError("the service's page went with its login");
    const double openSeconds = std::chrono::duration<double>(Clock::now() - click).count();
    const double worstOpening = watch.WorstMilliseconds();
    watch.Forget();
    RunFor(std::chrono::milliseconds(2000));  // ticks with every window open
    state.SetIterationTime(openSeconds);
    state.counters["rows"] = rows;
    state.counters["asked"] = answers.questions;
    state.counters["windows"] = scene.Page() ? double(page->GetStatusWindows().size()) : -1;
    state.counters["open_s"] = all ? openSeconds : -1;
    state.counters["worst_gap_ms"] = worstOpening;
    state.counters["worst_gap_open_ms"] = watch.WorstMilliseconds();
    state.counters["rss_growth_mb"] = StatusMegabytes("VmRSS:") - rssBefore;
  }
  state.counters["end_ms"] = scene.EndBySignal();
  SetPanelWindowProvider(nullptr);
  state.SetLabel("targets: windows <= 50, worst_gap_ms and worst_gap_open_ms <= 250, end_ms <= 2000");
}
BENCHMARK(BM_StatusDetailsOfSelectedRows)
    ->Apply([](benchmark::internal::Benchmark* run) {
      if (BenchShortMode())
        run->Arg(60);
      else
        run->Arg(200)->Arg(5000);
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The groups the service got, in the order they came.
std::vector<uint32_t> ReceivedGroupIds(const FakeService& service) {
  std::vector<uint32_t> ids;
  KRTDaemon* model = service.Model();
  KRTLock hold(model);
  for (size_t i = 0, n = model->GetUnitGroupCount(); i < n; ++i) ids.push_back(model->GetUnitGroup(i)->GetId());
  return ids;
}

void BM_OpenGroupFile(benchmark::State& state) {
  const uint32_t count = uint32_t(state.range(0));
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene({TenUnitGroup(count + 1)});  // replaced by the file's groups
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its group");
  const std::string path = std::string(getenv("HOME")) + "/many.krt";
  {
    std::vector<KRTRef<KRTUnitGroup>> groups;
    for (uint32_t id = 1; id <= count; ++id) groups.push_back(KRTRef<KRTUnitGroup>::Adopt(NewOneUnitGroup(id)));
    if (!SaveGroupConfiguration(path, groups, UnitCountLimit(*service.Model())).ok)
      return state.SkipWithError("no file");
  }

  for (auto _ : state) {
    if (scene.Page() == nullptr) return state.SkipWithError("the service's page went with its login");
    Answers answers(path);
    LoopWatch watch;
    ClickTool(page, kBtnOpenConfiguration);
    if (answers.questions != 1) return state.SkipWithError("the file's groups were not asked about");
    const Clock::time_point yes = answers.answered;
    watch.Forget();
    const bool all = RunUntil(
        [&] {
          std::vector<uint32_t> ids = ReceivedGroupIds(service);
          return ids.size() == count && ids.back() == count;
        },
        std::chrono::seconds(120));
    const double allSeconds = std::chrono::duration<double>(Clock::now() - yes).count();
    state.SetIterationTime(allSeconds);
    const std::vector<uint32_t> ids = ReceivedGroupIds(service);
    bool inOrder = ids.size() == count;
    for (size_t i = 0; inOrder && i < ids.size(); ++i) inOrder = ids[i] == i + 1;
    state.counters["groups"] = count;
    state.counters["worst_gap_ms"] = watch.WorstMilliseconds();
    state.counters["all_s"] = all ? allSeconds : -1;
    state.counters["in_order"] = inOrder ? 1 : 0;
    state.counters["kept"] = scene.Kept() ? 1 : 0;
  }
  state.SetLabel("targets: worst_gap_ms <= 100, in_order 1, kept 1");
}
BENCHMARK(BM_OpenGroupFile)
    ->Arg(BenchShortMode() ? 2000 : 20000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace many_windows_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
