// The whole program at rest, as a user runs it: krtrc started as a child
// under the same display, with a home of its own whose settings point it at
// test services hosted in this process on 127.0.0.x (whose runtimes and
// group counters advance every second, as running services' do), and its CPU time
// (utime + stime of every thread, from /proc) over a window after it has
// settled. Targets, in per cent of one core:
//   - no service: <= 0.5;
//   - 64 services announcing every second, none logged in: <= 2;
//   - 16 services logged in (restored at start), 16 groups each, the first
//     service's page shown: <= 3;
//   - 64 such services: <= 5.
// Each also gives the milliseconds the program takes to end once asked to
// (SIGTERM, as a session's logout asks), with no target of its own.
// Pin the run to two cores (taskset -c 0,1) for figures to compare.
// KRT_BENCH_SHORT=1 makes it a check that it works: short windows, at most
// eight services.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "support/ControllerHome.h"

namespace {

using std::chrono::milliseconds;

struct Windows {
  milliseconds settle;
  milliseconds measure;
};

Windows MeasureWindows() {
  if (BenchShortMode()) return {milliseconds(300), milliseconds(500)};
  return {milliseconds(5000), milliseconds(20000)};
}

// A running NTP group of ten units on the service's eth1.
KRTUnitGroup* NewGroup(uint32_t service, uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr((service << 16) + (id << 8), uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (service << 16) + (id << 8) + 1));
  auto* group = new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
  group->SetName("Group " + std::to_string(id));
  group->SetRunning(true);
  return group;
}

// What running services change every second: their runtime (which their
// announcements and daemon records carry) and the counters of their running
// groups (which their statistics replies carry).
class RunningServices {
 public:
  explicit RunningServices(const std::vector<std::unique_ptr<FakeService>>& services)
      : thread([this, &services] {
          std::unique_lock<std::mutex> hold(mutex);
          uint64_t second = 0;
          while (!stop.wait_for(hold, std::chrono::seconds(1), [this] { return stopping; })) {
            ++second;
            for (const std::unique_ptr<FakeService>& service : services) Advance(*service->Model(), second);
          }
        }) {}
  ~RunningServices() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      stopping = true;
    }
    stop.notify_all();
    thread.join();
  }

 private:
  static void Advance(KRTDaemon& model, uint64_t second) {
    KRTLock hold(&model);
    model.SetRuntimeSeconds(model.GetRuntimeSeconds() + 1);
    model.SetRuntime(model.GetRuntime() + 1000000);
    for (size_t i = 0; i < model.GetUnitGroupCount(); ++i) {
      KRTUnitGroup* group = model.GetUnitGroup(i);
      group->GetStats()->SetElapsed(second * 1000000);
      group->GetNTPStats()->SetRequestsSent(uint32_t(second * 10));
    }
  }

  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  std::thread thread;
};

struct Scene {
  int announcing = 0;
  int loggedIn = 0;
  int groups = 0;
  bool pageShown = false;
};

void RunScene(benchmark::State& state, Scene scene, const char* target) {
  const Windows windows = MeasureWindows();
  if (BenchShortMode()) {
    scene.announcing = std::min(scene.announcing, 8);
    scene.loggedIn = std::min(scene.loggedIn, 8);
  }
  ControllerHome home(scene.loggedIn > 0);
  std::vector<std::unique_ptr<FakeService>> services;
  std::vector<uint8_t> saved;
  const int count = std::max(scene.announcing, scene.loggedIn);
  for (int i = 0; i < count; ++i) {
    FakeServiceOptions options;
    options.bindAddress = "127.0.0." + std::to_string(2 + i);
    options.announcePort = home.UdpPort();
    options.announceIntervalMs = 1000;
    services.push_back(std::make_unique<FakeService>(options));
    {
      KRTDaemon* model = services.back()->Model();
      KRTLock hold(model);
      model->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
      for (int g = 1; g <= scene.groups; ++g) model->AddUnitGroup(NewGroup(uint32_t(i), uint32_t(g)));
    }
    if (!services.back()->Start()) return state.SkipWithError("a test service did not start");
    if (i < scene.loggedIn) {
      const std::vector<uint8_t> record = SavedConnection(options.bindAddress, services.back()->TcpPort());
      saved.insert(saved.end(), record.begin(), record.end());
    }
  }
  if (!saved.empty())
    std::ofstream(home.File("rc_connec.krtc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));

  RunningServices running(services);
  XSession x;
  if (!x.Ok()) return state.SkipWithError("no display");
  ChildProcess program;
  if (!program.Start({ProgramPath()})) return state.SkipWithError("the program did not start");
  const XSession::Window window = x.WaitForMappedWindow(milliseconds(30000));
  if (window == 0) return state.SkipWithError("the program showed no window");
  for (int i = 0; i < scene.loggedIn; ++i)
    if (!services[size_t(i)]->WaitForLoginsAnswered(1, milliseconds(30000)))
      return state.SkipWithError("a saved service was not logged in");
  if (scene.pageShown) {
    // Control+Page Down moves the notebook on from the Main page to the
    // first service's page, as a user would.
    std::this_thread::sleep_for(milliseconds(500));
    if (!x.TypeControlKey(window, XSession::kPageDown)) return state.SkipWithError("cannot type into the window");
  }
  std::this_thread::sleep_for(windows.settle);
  // A loaded machine may still be building pages: settled once two windows
  // of two seconds cost about the same.
  if (!BenchShortMode()) {
    double previous = -1;
    for (int round = 0; round < 15; ++round) {
      const double before = program.CpuSeconds();
      std::this_thread::sleep_for(std::chrono::seconds(2));
      const double spent = program.CpuSeconds() - before;
      if (previous >= 0 && spent <= previous * 1.25 + 0.005) break;
      previous = spent;
    }
  }

  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double before = program.CpuSeconds();
    std::this_thread::sleep_for(windows.measure);
    const double after = program.CpuSeconds();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (before < 0 || after < 0 || !program.Running()) return state.SkipWithError("the program ended");
    state.SetIterationTime(wall.count());
    state.counters["cpu_percent"] = 100.0 * (after - before) / wall.count();
  }
  // A service the program let go of (or logged in to again) would make
  // the figure one of churn, not of rest.
  size_t open = 0;
  for (int i = 0; i < scene.loggedIn; ++i) open += services[size_t(i)]->OpenConnections();
  state.counters["logged_in"] = double(open);
  if (open != size_t(scene.loggedIn)) return state.SkipWithError("a logged-in service was let go meanwhile");
  // Closing is paid too: every window the program holds is destroyed one by
  // one (-1: it had not ended 5 s after being asked to).
  state.counters["end_ms"] = program.Stop();
  state.SetLabel(target);
}

void BM_AtRestNoService(benchmark::State& state) { RunScene(state, Scene{}, "target <= 0.5 % of a core"); }
BENCHMARK(BM_AtRestNoService)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_AtRest64Announcing(benchmark::State& state) {
  RunScene(state, Scene{64, 0, 0, false}, "target <= 2 % of a core");
}
BENCHMARK(BM_AtRest64Announcing)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_LoggedInPageShown(benchmark::State& state) {
  const int services = int(state.range(0));
  RunScene(state, Scene{services, services, 16, true},
           services <= 16 ? "target <= 3 % of a core" : "target <= 5 % of a core");
}
BENCHMARK(BM_LoggedInPageShown)->Arg(16)->Arg(64)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
