// A service that asks the program for all its groups (0x7FA7) 200 times a
// second, as the whole program meets it: krtrc started as a child under the
// same display, with a home of its own whose saved connections make it log
// in at start to a test service hosted here. The service holds N one-unit
// groups and sends its daemon record every second; once the program has
// every group and shows the service's page, the flood runs for a minute.
// Over that minute, each figure with its target:
//   alive           the program still runs at the end                 1
//   rss_growth_mb   its resident memory at its highest, less what it   <= 150
//                   held as the flood began
//   worst_ping_ms   the longest the window took to answer a ping      <= 250
//                   (_NET_WM_PING every 10 ms)
// and, without a target: kept (the login held throughout), asked_per_s
// (the page's statistics requests the service got per second), answers_per_s
// (groups the program sent in answer per second), command_ms (the longest a
// question about one unit took to be answered through the program's queue,
// asked every second) and cpu_percent (the program's CPU, per cent of one
// core).
// Pin the run to two cores (taskset -c 0,1) for figures to compare.
// KRT_BENCH_SHORT=1 makes it a check that it works: 200 groups, 4 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ProgramLoggedIn.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace request_flood_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRequestsPerSecond = 200;

struct Run {
  int groups;
  milliseconds flood;
};

Run RunFor(int groups) {
  if (BenchShortMode()) return {groups, milliseconds(4000)};
  return {groups, milliseconds(60000)};
}

// The program has every group once it answers a request for the last one's
// statistics, which goes out behind the groups the service sent.
bool AwaitDownload(FakeService& service, KRTUnitGroup* last, ChildProcess& program, milliseconds limit) {
  const size_t before = service.CountFrames(kKRTMsgStatistics);
  for (const Clock::time_point end = Clock::now() + limit; Clock::now() < end && program.Running();) {
    service.Send(kKRTMsgRequestStatistics, last);
    if (service.WaitForFrame(kKRTMsgStatistics, milliseconds(100), before + 1)) return true;
  }
  return false;
}

void BM_RequestFlood(benchmark::State& state) {
  const Run run = RunFor(int(state.range(0)));
  ProgramLoggedIn scene;
  if (const char* failed = scene.Start(run.groups)) return state.SkipWithError(failed);
  FakeService& service = *scene.service;
  ChildProcess& program = scene.program;
  Pinger& pinger = *scene.pinger;
  KRTUnitGroup* last = service.Model()->GetUnitGroup(size_t(run.groups) - 1);
  if (!AwaitDownload(service, last, program, milliseconds(60000)))
    return state.SkipWithError("the program did not get every group");
  // Control+Page Down moves the notebook on to the service's page, whose
  // statistics requests are counted.
  scene.x.TypeControlKey(scene.window, XSession::kPageDown);
  const Clock::time_point shown = Clock::now() + milliseconds(1000);
  while (Clock::now() < shown) pinger.Step(kPingEvery);

  for (auto _ : state) {
    const long rssBefore = ReadProcessStatus(program.Pid(), "VmRSS");
    long rssMost = rssBefore;
    const double cpuBefore = program.CpuSeconds();
    const size_t askedBefore = service.CountFrames(kKRTMsgRequestStatistics);
    const size_t answeredBefore = service.CountFrames(kKRTMsgUnitGroup);
    bool kept = true, alive = true;
    pinger.ForgetWorst();
    service.SetRequestFlood(kKRTMsgRequestAllUnitGroups, kRequestsPerSecond);
    const Clock::time_point start = Clock::now(), end = start + run.flood;
    Clock::time_point nextSample = start;
    {
      CommandProbe probe(service, service.Model()->GetUnitGroup(0)->GetUnit(0), milliseconds(1000));
      while (Clock::now() < end) {
        if (!program.Running()) {
          alive = false;
          break;
        }
        pinger.Step(kPingEvery);
        if (Clock::now() >= nextSample) {
          rssMost = std::max(rssMost, ReadProcessStatus(program.Pid(), "VmRSS"));
          nextSample += milliseconds(250);
        }
        if (service.OpenConnections() != 1 || service.AcceptedConnections() != 1) kept = false;
      }
      state.counters["command_ms"] = probe.WorstMilliseconds();
    }
    service.SetRequestFlood(kKRTMsgRequestAllUnitGroups, 0);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    state.counters["groups"] = run.groups;
    state.counters["alive"] = alive && program.Running() ? 1 : 0;
    state.counters["kept"] = kept ? 1 : 0;
    state.counters["flood_requests"] = double(service.FloodRequestsSent());
    state.counters["rss_growth_mb"] = double(rssMost - rssBefore) / 1024.0;
    state.counters["rss_mb"] = double(rssMost) / 1024.0;
    state.counters["worst_ping_ms"] = pinger.WorstMilliseconds();
    state.counters["asked_per_s"] = double(service.CountFrames(kKRTMsgRequestStatistics) - askedBefore) / took;
    state.counters["answers_per_s"] = double(service.CountFrames(kKRTMsgUnitGroup) - answeredBefore) / took;
    state.counters["cpu_percent"] = 100.0 * (program.CpuSeconds() - cpuBefore) / took;
  }
  state.counters["end_ms"] = program.Stop(milliseconds(30000));
  state.SetLabel("targets: alive 1, rss_growth_mb <= 150, worst_ping_ms <= 250");
}
BENCHMARK(BM_RequestFlood)
    ->Apply([](benchmark::internal::Benchmark* run) { run->Arg(BenchShortMode() ? 200 : 5000); })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace request_flood_bench
