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
//   download_s     the login's download: from the login until the    none
//                  program has the last group (it answers a request
//                  for that group's statistics, which the service
//                  sends every 20 ms until it does); -1 when it has
//                  not got it within the minute
// The same for 5,000 groups on a service that answers no statistics
// request, with the same targets.
// And, without a target: cpu_percent (the program's CPU over the window's
// last third, the groups downloaded, per cent of one core), rss_mb and
// peak_rss_mb, asked_per_s (statistics requests the service got per second
// over that third: each group is asked every N / asked_per_s seconds) and
// end_ms (SIGTERM to exit).
// Pin the run to two cores (taskset -c 0,1) for figures to compare.
// KRT_BENCH_SHORT=1 makes it a check that it works: 200 groups, 4 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ProgramLoggedIn.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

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

// When the program has the service's last group: the service asks for that
// group's statistics every so often, and the program answers only once the
// group is in its model. The question goes out behind the groups the service
// has sent, so the first answer comes as the download ends.
class DownloadWatch {
 public:
  DownloadWatch(FakeService& service, KRTUnitGroup* last, Clock::time_point login)
      : service(service), last(last), login(login), answersBefore(service.CountFrames(kKRTMsgStatistics)) {}

  void Step(Clock::time_point now) {
    if (done) return;
    if (service.CountFrames(kKRTMsgStatistics) > answersBefore) {
      done = true;
      took = now - login;
    } else if (now >= nextAsk) {
      service.Send(kKRTMsgRequestStatistics, last);
      nextAsk = now + kAskEvery;
    }
  }
  double Seconds() const { return done ? std::chrono::duration<double>(took).count() : -1; }

 private:
  static constexpr milliseconds kAskEvery{20};
  FakeService& service;
  KRTUnitGroup* last;
  const Clock::time_point login;
  const size_t answersBefore;
  Clock::time_point nextAsk{};
  bool done = false;
  Clock::duration took{};
};

void WatchLoggedIn(benchmark::State& state, bool statisticsAnswered) {
  const Run run = RunFor(int(state.range(0)));
  ProgramLoggedIn scene;
  scene.service->SetStatisticsAnswers(statisticsAnswered);
  if (const char* failed = scene.Start(run.groups)) return state.SkipWithError(failed);
  FakeService& service = *scene.service;
  ChildProcess& program = scene.program;
  Pinger& pinger = *scene.pinger;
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
    DownloadWatch download(service, service.Model()->GetUnitGroup(size_t(run.groups) - 1), login);
    while (Clock::now() < end) {
      if (!program.Running()) return state.SkipWithError(("the program ended (" + program.HowItEnded() + ")").c_str());
      pinger.Step(kPingEvery);
      download.Step(Clock::now());
      if (worstFirst < 0 && Clock::now() >= settled) {
        worstFirst = pinger.WorstMilliseconds();
        pinger.ForgetWorst();
      }
      // Control+Page Down moves the notebook on from the Main page to the
      // service's page, as a user would.
      if (!pageShown && Clock::now() >= login + milliseconds(500))
        pageShown = scene.x.TypeControlKey(scene.window, XSession::kPageDown);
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
    state.counters["download_s"] = download.Seconds();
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
  state.SetLabel(std::string(statisticsAnswered ? "" : "no statistics answered; ") +
                 "targets: kept 1, worst_ping_ms <= 100, command_ms <= 100, goodbye 1");
}

void BM_ManyGroupsLoggedIn(benchmark::State& state) { WatchLoggedIn(state, true); }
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

// A service that answers none of the program's statistics requests.
void BM_ManyGroupsStatisticsUnanswered(benchmark::State& state) { WatchLoggedIn(state, false); }
BENCHMARK(BM_ManyGroupsStatisticsUnanswered)
    ->Arg(BenchShortMode() ? 200 : 5000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace many_groups_bench
