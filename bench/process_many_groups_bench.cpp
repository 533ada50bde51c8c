// A service with thousands of unit groups as the whole program meets it:
// krtrc started as a child under the same display, with a home of its own
// whose saved connections make it log in at start to a test service hosted
// here. The service holds N one-unit groups, sends its daemon record over
// the connection every second and announces nothing (announcements off, or
// a service beyond the LAN); the service's page is shown. Over 60 s from the
// login, each figure with its target:
//   kept           the login held throughout, never made again       1
//   worst_ping_ms  the longest the window took to answer a ping      <= 100
//                  (_NET_WM_PING every 10 ms, the login's download
//                  and the page's first showing included);
//                  worst_ping_settled_ms the same after the first
//                  sixth of the minute
//   command_ms     the longest a command queued in the program took  <= 100
//                  to reach the service while the statistics were
//                  being asked: the service asks for a unit's details
//                  every few seconds, and the program's answer leaves
//                  through the queue a Start takes
//   goodbye        the disconnect (0x7FA6) reached the service at    1
//                  the program's close (SIGTERM)
// and, without a target: cpu_percent (the program's CPU over the window's
// last third, the groups downloaded, per cent of one core), rss_mb and
// peak_rss_mb, asked_per_s (statistics requests the service got per second
// over that third: each group is asked every N / asked_per_s seconds) and
// end_ms (SIGTERM to exit).
// Pin the run to two cores (taskset -c 0,1) for figures to compare.
// KRT_BENCH_SHORT=1 makes it a check that it works: 200 groups, 4 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "WindowPinger.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "support/ControllerHome.h"

namespace many_groups_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Run {
  int groups;
  milliseconds loggedIn;    // how long the program is watched after the login
  milliseconds probeEvery;  // how often the service asks for a unit's details
};

Run RunFor(int groups) {
  if (BenchShortMode()) return {groups, milliseconds(4000), milliseconds(1000)};
  return {groups, milliseconds(60000), milliseconds(5000)};
}

// A stopped NTP group of one unit on the service's eth1 (index 3), each at
// addresses of its own.
KRTUnitGroup* NewGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00100000u + id, uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
  KRTRef<KRTNetAddr> gateway = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000001u));
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "bench";
  settings.interfaceIndex = 3;
  settings.name = "Group " + std::to_string(id);
  settings.prefixLength = 8;
  settings.macCacheTimeout = 0;
  KRTUnitGroupParts parts;
  parts.unitCount = 1;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.gateway = gateway.get();
  return new KRTUnitGroup(settings, parts);
}

// The service asks the program for a unit's details every so often and
// notes how long the answer took to come back.
class CommandProbe {
 public:
  CommandProbe(FakeService& service, KRTDefClass* unit, milliseconds every)
      : thread([this, &service, unit, every] {
          size_t answers = service.CountFrames(kKRTMsgNTPUnitDetails);
          std::unique_lock<std::mutex> hold(mutex);
          while (!stop.wait_for(hold, every, [this] { return stopping; })) {
            hold.unlock();
            const Clock::time_point asked = Clock::now();
            service.Send(kKRTMsgRequestNTPUnitDetails, unit);
            const bool answered =
                service.WaitForFrame(kKRTMsgNTPUnitDetails, milliseconds(5000), ++answers).has_value();
            const double took = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
            hold.lock();
            worst = std::max(worst, answered ? took : 5000.0);
            ++probes;
          }
        }) {}
  ~CommandProbe() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      stopping = true;
    }
    stop.notify_all();
    thread.join();
  }
  CommandProbe(const CommandProbe&) = delete;
  CommandProbe& operator=(const CommandProbe&) = delete;

  double WorstMilliseconds() {
    std::lock_guard<std::mutex> hold(mutex);
    return worst;
  }
  int Probes() {
    std::lock_guard<std::mutex> hold(mutex);
    return probes;
  }

 private:
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  double worst = 0;
  int probes = 0;
  std::thread thread;
};

void BM_ManyGroupsLoggedIn(benchmark::State& state) {
  const Run run = RunFor(int(state.range(0)));
  ControllerHome home(true);
  FakeServiceOptions options;
  options.bindAddress = "127.0.0.2";
  options.announcePort = 0;
  options.tcpDaemonRecords = true;
  options.keepFrames = false;  // a minute's thousands of frames are only counted
  FakeService service(options);
  {
    KRTDaemon* model = service.Model();
    KRTLock hold(model);
    model->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
    for (int id = 1; id <= run.groups; ++id) model->AddUnitGroup(NewGroup(uint32_t(id)));
  }
  if (!service.Start()) return state.SkipWithError("the test service did not start");
  const std::vector<uint8_t> saved = SavedConnection(options.bindAddress, service.TcpPort());
  std::ofstream(home.File("rc_connec.krtc"), std::ios::binary)
      .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));

  XSession x;
  if (!x.Ok() || !x.CanPing() || !x.CanType()) return state.SkipWithError("no display, or it cannot ping or type");
  ChildProcess program;
  if (!program.Start({ProgramPath()})) return state.SkipWithError("the program did not start");
  const XSession::Window window = x.WaitForMappedWindow(milliseconds(30000));
  if (window == 0) return state.SkipWithError("the program showed no window");
  Pinger pinger(x, window);
  if (!AwaitAnswer(pinger, milliseconds(30000))) return state.SkipWithError("the window does not answer pings");
  if (!service.WaitForLoginsAnswered(1, milliseconds(30000))) return state.SkipWithError("no login");
  const Clock::time_point login = Clock::now();
  pinger.ForgetWorst();  // from the login on

  for (auto _ : state) {
    bool pageShown = false, kept = true;
    const Clock::time_point end = login + run.loggedIn, restFrom = login + run.loggedIn * 2 / 3;
    const Clock::time_point settled = login + run.loggedIn / 6;
    double worstFirst = -1;
    double cpuBefore = -1;
    size_t askedBefore = 0;
    KRTUnitGroup* first = service.Model()->GetUnitGroup(0);
    CommandProbe probe(service, first->GetUnit(0), run.probeEvery);
    while (Clock::now() < end) {
      if (!program.Running()) return state.SkipWithError(("the program ended (" + program.HowItEnded() + ")").c_str());
      pinger.Step(kPingEvery);
      if (worstFirst < 0 && Clock::now() >= settled) {
        worstFirst = pinger.WorstMilliseconds();
        pinger.ForgetWorst();
      }
      // Control+Page Down moves the notebook on from the Main page to the
      // service's page, as a user would.
      if (!pageShown && Clock::now() >= login + milliseconds(500))
        pageShown = x.TypeControlKey(window, XSession::kPageDown);
      if (service.OpenConnections() != 1 || service.AcceptedConnections() != 1) kept = false;
      if (cpuBefore < 0 && Clock::now() >= restFrom) {
        cpuBefore = program.CpuSeconds();
        askedBefore = service.CountFrames(kKRTMsgRequestStatistics);
      }
    }
    const double rest = std::chrono::duration<double>(end - restFrom).count();
    state.SetIterationTime(std::chrono::duration<double>(run.loggedIn).count());
    state.counters["groups"] = run.groups;
    state.counters["kept"] = kept ? 1 : 0;
    state.counters["worst_ping_ms"] = std::max(worstFirst, pinger.WorstMilliseconds());
    state.counters["worst_ping_settled_ms"] = pinger.WorstMilliseconds();
    state.counters["command_ms"] = probe.WorstMilliseconds();
    state.counters["commands"] = probe.Probes();
    state.counters["cpu_percent"] = 100.0 * (program.CpuSeconds() - cpuBefore) / rest;
    state.counters["asked_per_s"] = double(service.CountFrames(kKRTMsgRequestStatistics) - askedBefore) / rest;
    state.counters["rss_mb"] = double(ReadProcessStatus(program.Pid(), "VmRSS")) / 1024.0;
    state.counters["peak_rss_mb"] = double(ReadProcessStatus(program.Pid(), "VmHWM")) / 1024.0;
  }
  // Closing: the goodbye goes out ahead of whatever waits.
  const size_t goodbyes = service.CountFrames(kKRTMsgDisconnect);
  state.counters["end_ms"] = program.Stop(milliseconds(30000));
  state.counters["goodbye"] = service.WaitForFrame(kKRTMsgDisconnect, milliseconds(3000), goodbyes + 1) ? 1 : 0;
  state.SetLabel("targets: kept 1, worst_ping_ms <= 100, command_ms <= 100, goodbye 1");
}
BENCHMARK(BM_ManyGroupsLoggedIn)
    ->Apply([](benchmark::internal::Benchmark* run) {
      if (BenchShortMode())
        run->Arg(200);
      else
        run->Arg(1000)->Arg(5000)->Arg(65536);
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace many_groups_bench
