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
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GuiBenchMain.h"
#include "LoggedInService.h"
#include "OneUnitGroup.h"
#include "app/KRTRCMainDialog.h"
#include "app/ProgramWindows.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitCountLimit.h"
#include "panel/GroupFileActions.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/ChooserWidget.h"
#include "support/GroupPageControls.h"
#include "support/ToolkitCall.h"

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

// The longest the event loop was held: a timer that should turn every
// 10 ms notes its longest gap.
class LoopWatch {
 public:
  LoopWatch() {
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Turn(); });
    timer.Start(10);
  }
  void Forget() {
    last = Clock::now();
    worst = Clock::duration::zero();
  }
  void Turn() {
    const Clock::time_point now = Clock::now();
    worst = std::max(worst, now - last);
    last = now;
  }
  double WorstMilliseconds() {
    Turn();
    return Milliseconds(worst);
  }

 private:
  wxTimer timer;
  Clock::time_point last = Clock::now();
  Clock::duration worst = Clock::duration::zero();
};

// Runs the event loop until `done` or `limit`; false on the limit.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  while (!done()) {
    if (Clock::now() > end) return false;
    if (loop.Pending())
      loop.Dispatch();
    else
      wxTheApp->ProcessIdle();
  }
  return true;
}

void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// Answers every question Yes, noting when, and an open dialog by typing
// the path into the real chooser's location and accepting it.
class Answers : public wxModalDialogHook {
 public:
  explicit Answers(std::string path = {}) : path(std::move(path)) {
    typing.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { TypeIntoChooser(); });
    Register();
  }
  ~Answers() override { Unregister(); }

  int questions = 0;
  Clock::time_point answered;

 protected:
  int Enter(wxDialog* dialog) override {
    if (dynamic_cast<wxMessageDialogBase*>(dialog)) {
      ++questions;
      answered = Clock::now();
      return wxID_YES;
    }
    if (!dynamic_cast<wxFileDialog*>(dialog) || path.empty()) return wxID_CANCEL;
    chooser = dialog;
    typing.Start(200);
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  void TypeIntoChooser() {
    if (!chooser) return typing.Stop();
    if (!chooser->IsModal()) return;
    void* widget = FindFileChooserWidget(chooser->GetHandle());
    if (widget)
      ToolkitCall<void (*)(void*, const char*, ...)>("g_signal_emit_by_name")(widget, "location-popup", path.c_str());
    constexpr int kAccept = -3;
    ToolkitCall<void (*)(void*, int)>("gtk_dialog_response")(chooser->GetHandle(), kAccept);
  }

  std::string path;
  wxWeakRef<wxDialog> chooser;
  wxTimer typing;
};

KRTUnitGroup* TenUnitGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 4, uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 4) + 1));
  return new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
}

// A test service on 127.0.0.1 with its interface and these groups,
// logged in to the program's main window (its tick and SIGTERM handler
// running) and its page shown once the page has every group as a row.
class LoggedInPage {
 public:
  explicit LoggedInPage(const std::vector<KRTUnitGroup*>& groups) {
    KRTDaemon* model = service.Model();
    model->SetAnonymousLogin(1);
    auto* netIf = new KRTNetIf("eth1", 3, "");
    netIf->AddAddress(new KRTNetAddr(0x0A000001u));
    model->InsertInterfaceSorted(netIf);
    for (KRTUnitGroup* group : groups) model->AddUnitGroup(group);
    if (!service.Start()) return;
    window = new KRTRCMainDialog(nullptr, "bench");
    alive = window;
    window->SetClientSize(1280, 900);
    window->Show();
    if (!window->WatchTerminationSignals()) return;
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny));
    connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
    window->GetRemoteControl()->AppendConnection(connection.get());
    if (connection->Connect(0, service.TcpPort()) != 1) return;
    RunUntil(
        [&] {
          page = ShowServicePage(*window, connection.get());
          auto* grid = page ? dynamic_cast<wxGrid*>(page->FindWindow(KRTRCDaemonConfigPanel::kGridId)) : nullptr;
          return grid && grid->GetNumberRows() == int(groups.size());
        },
        std::chrono::seconds(120));
    shown = page;
    RunFor(std::chrono::milliseconds(600));  // the buttons follow the rows
  }
  ~LoggedInPage() {
    if (alive) {
      alive->Destroy();
      RunPendingWork();
    }
  }
  LoggedInPage(const LoggedInPage&) = delete;
  LoggedInPage& operator=(const LoggedInPage&) = delete;

  // The page when its rows came; null when something failed, or once it
  // went with its login (a machine too busy for the service's answers).
  KRTRCDaemonConfigPanel* Page() const { return shown ? page : nullptr; }
  wxGrid* Grid() const { return dynamic_cast<wxGrid*>(page->FindWindow(KRTRCDaemonConfigPanel::kGridId)); }
  bool Kept() const { return service.OpenConnections() == 1 && connection->GetState() == kKRTStateConnected; }

  // SIGTERM, as the program's window takes it: the signal's pipe read by
  // the loop, the close (its goodbye to the service), the window destroyed.
  // The milliseconds until the window is gone; -1 when it stays.
  double EndBySignal() {
    const Clock::time_point signalled = Clock::now();
    raise(SIGTERM);
    if (!RunUntil([&] { return !alive; }, std::chrono::seconds(30))) return -1;
    return Milliseconds(Clock::now() - signalled);
  }

  FakeService service;
  KRTRef<KRTDaemon> daemon = NewBenchService();  // the program's model of it
  KRTRCMainDialog* window = nullptr;
  wxWeakRef<KRTRCMainDialog> alive{nullptr};
  KRTRef<KRTRemoteConnection> connection;
  KRTRCDaemonConfigPanel* page = nullptr;
  wxWeakRef<KRTRCDaemonConfigPanel> shown;
};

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
