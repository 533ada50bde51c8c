// A service that asks the program for its units' details as fast as its
// socket takes the requests: the test service holds 5,000 stopped one-unit
// groups, NTP and PTP in turn, and asks about each unit in turn, round
// again. Run in the program's own main window in one process, logged in to
// it over loopback, its page shown. What the user pays is the page's own
// traffic, the statistics requests that keep its figures fresh, and the
// way of a command from the page's own Start button to the service; a
// separate program's buttons cannot be pressed from outside, and the
// window, its tick and the link's threads are the program's own here. The
// test service's thread runs beside them on the same cores; it only counts
// the answers, as looking each unit up again would take those cores.
//
// For each stream (0x7FAC for every unit, 0x7FB0 for every unit, each unit
// with its own kind's request, and that with each group sent at new
// addresses before its unit is asked about, over 65,536 groups), 20 s of
// flood after 5 s without; the mixed stream also at a service that answers
// 100 to 200 ms after it reads (a flooded or loaded one):
//   stats_median_per_s  the page's statistics requests the service got,   >= 900
//                       median of the whole seconds of the flood (its
//                       first second left out)
//   stats_lowest_per_s  the lowest of those seconds                       >= 500
//   start_worst_ms      a Start from the click on the page's button to    <= 100
//   start_median_ms     the service's receipt, one every 2 s of the flood  <= 100
//                       (5,000 for one that did not come within 5 s)
//   page_kept           the login never ended, the page still there        1
//   elsewhere_answers   of the re-addressed stream, unit answers that     0
//                       carry the unit's other place instead of the
//                       address asked about
// and, without a target: quiet_per_s (the statistics requests a second
// before the flood, median), answers_per_s (unit details the program sent
// a second) and flood_per_s (requests the service sent a second).
// Pin the run to two cores (taskset -c 0,1) for figures to compare.
// KRT_BENCH_SHORT=1 makes it a check that it works: 500 groups, the mixed
// streams for 4 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CountSamples.h"
#include "GuiBenchMain.h"
#include "LoggedInPage.h"
#include "OneUnitGroup.h"
#include "PageCommands.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/GroupPageControls.h"
#include "support/PumpEvents.h"

namespace unit_details_flood_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Run {
  uint32_t groups;
  milliseconds quiet, flood;
};

Run RunNow(FakeUnitFlood stream) {
  if (BenchShortMode()) return {500, milliseconds(1000), milliseconds(2500)};
  // A service's index of its units read again for every request told on
  // the many groups a lab runs.
  return {stream == FakeUnitFlood::kMixedReaddressed ? 65536u : 5000u, milliseconds(5000), milliseconds(20000)};
}

constexpr milliseconds kStartEvery{2000};
constexpr milliseconds kStartLimit{5000};

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Lowest(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

// The milliseconds from a click on the page's Start for `row`, a stopped
// group, until the service has the start.
double TimeAStart(LoggedInPage& scene, int row) {
  const double took = TimeACommand(scene, row, kBtnStartGroups, kKRTMsgStartUnitGroup, kStartLimit);
  return took < 0 ? double(kStartLimit.count()) : took;
}

size_t UnitAnswers(const FakeService& service) {
  return service.CountFrames(kKRTMsgNTPUnitDetails) + service.CountFrames(kKRTMsgPTPUnitDetails);
}

// A loaded service reads at once and answers 100 to 200 ms later (the
// second argument, 1): what it read and has not answered yet waits ahead of
// nothing, and the statistics keep their pace all the same.
constexpr milliseconds kAnswersLeast{100}, kAnswersMost{200};

void BM_UnitDetailsFlood(benchmark::State& state) {
  const FakeUnitFlood stream = FakeUnitFlood(state.range(0));
  const bool answersLate = state.range(1) != 0;
  const Run run = RunNow(stream);
  std::vector<KRTUnitGroup*> groups = NewMixedOneUnitGroups(run.groups);
  FakeServiceOptions options;
  options.tcpDaemonRecords = true;
  options.keepFrames = false;  // millions of answers are only counted
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(groups, options);
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  if (answersLate) service.SetAnswerDelay(kAnswersLeast, kAnswersMost);
  PumpEvents(2000);  // the page's requests settle into their round

  for (auto _ : state) {
    double quiet;
    {
      CountSamples asked([&service] { return service.CountFrames(kKRTMsgRequestStatistics); });
      PumpEvents(int(run.quiet.count()));
      quiet = Median(asked.PerWholeSecond());
    }
    const size_t answersBefore = UnitAnswers(service);
    const size_t checkedBefore = service.UnitAnswersChecked();
    const size_t elsewhereBefore = service.UnitAnswersAtAnotherAddress();
    const size_t floodBefore = service.FloodRequestsSent();
    const Clock::time_point began = Clock::now();
    service.SetUnitDetailsFlood(stream);
    PumpEvents(1000);  // the flood takes hold
    std::vector<double> rates, starts;
    {
      CountSamples asked([&service] { return service.CountFrames(kKRTMsgRequestStatistics); });
      const Clock::time_point end = Clock::now() + run.flood;
      for (int row = 0; Clock::now() < end; ++row) {
        starts.push_back(TimeAStart(scene, row));
        const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
        if (left.count() > 0) PumpEvents(int(std::min(left, kStartEvery).count()));
      }
      rates = asked.PerWholeSecond();
    }
    const double took = Seconds(Clock::now() - began);
    service.SetUnitDetailsFlood(FakeUnitFlood::kOff);
    service.SetAnswerDelay(milliseconds(0), milliseconds(0));
    state.SetIterationTime(took);
    state.counters["groups"] = run.groups;
    state.counters["quiet_per_s"] = quiet;
    state.counters["stats_median_per_s"] = Median(rates);
    state.counters["stats_lowest_per_s"] = Lowest(rates);
    state.counters["starts"] = double(starts.size());
    state.counters["start_worst_ms"] = starts.empty() ? -1 : *std::max_element(starts.begin(), starts.end());
    state.counters["start_median_ms"] = Median(starts);
    state.counters["answers_per_s"] = double(UnitAnswers(service) - answersBefore) / took;
    state.counters["flood_per_s"] = double(service.FloodRequestsSent() - floodBefore) / took;
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
    if (stream == FakeUnitFlood::kMixedReaddressed) {
      state.counters["checked_answers"] = double(service.UnitAnswersChecked() - checkedBefore);
      state.counters["elsewhere_answers"] = double(service.UnitAnswersAtAnotherAddress() - elsewhereBefore);
    }
  }
  static const char* const kStreams[] = {"", "0x7FAC", "0x7FB0", "mixed", "mixed, re-addressed"};
  state.SetLabel(std::string(kStreams[state.range(0)]) + (answersLate ? ", answered 100-200 ms late" : "") +
                 "; targets: stats_median_per_s >= 900, stats_lowest_per_s >= 500, start_worst_ms <= 100, "
                 "page_kept 1" +
                 (stream == FakeUnitFlood::kMixedReaddressed ? ", elsewhere_answers 0" : ""));
}
BENCHMARK(BM_UnitDetailsFlood)
    ->Apply([](benchmark::internal::Benchmark* run) {
      if (!BenchShortMode()) run->Args({int(FakeUnitFlood::kNTP), 0})->Args({int(FakeUnitFlood::kPTP), 0});
      run->Args({int(FakeUnitFlood::kMixed), 0})->Args({int(FakeUnitFlood::kMixed), 1});
      run->Args({int(FakeUnitFlood::kMixedReaddressed), 0});
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace unit_details_flood_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
