// What the bounds of a connection's flow cost the user, in the program's own
// main window in one process, logged in to the test service over loopback,
// the service's page shown. Only what is sent beyond what the service's
// system took and beyond what the service proved it read goes into the
// socket; everything else waits in the program.
//
// A service of 5,000 groups that reads at once and asks for all of them 200
// times a second (flood_per_s:200): 24 starts and stops through the page,
// one every 250 ms, each from the click until the service read it:
//   command_median_ms   the median of the 24                    <= 60
//   command_worst_ms    the longest (5,000 for one that did not  <= 1,000
//                       come within 5 s: commands_lost)
// The same with one request for all groups before each command, the
// command clicked once the service read the first group of its answer, the
// next once it read the last (flood_per_s:0): median <= 100, worst <= 1,000.
// A service of 1,000 groups that asks for all of them three times in each
// of three logins, each time once the answer before was read:
//   answer_worst_ms     from a request until the service read    <= 400
//                       the last group of its answer, the
//                       longest of nine
//   gap_worst_ms        the longest pause between two groups of  <= 100
//                       one answer as the service read them
// A service of 16 groups, the page shown, 10 s with its statistics answered
// and 10 s with none answered:
//   wakeups_at_rest_per_s       the connection thread's wake-ups   <= 20
//                               a second, answered
//   wakeups_unanswered_per_s    ... none answered                  <= 20
// A service of 3 groups that takes one byte a second from its socket, its
// records going out every second, for a minute:
//   page_kept            the login never ended                      1
//   unread_first_kb      what its system held unread after 20 s     none
//   unread_growth_b      what that grew by in the 40 s after        <= 40
//                        (it read 40 bytes meanwhile)
// KRT_BENCH_SHORT=1 makes it a check that it works: 300 groups, one login,
// a few seconds each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ConnectionThread.h"
#include "GuiBenchMain.h"
#include "LoggedInPage.h"
#include "OneUnitGroup.h"
#include "PageCommands.h"
#include "ShortRun.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/GroupPageControls.h"
#include "support/PumpEvents.h"

namespace flow_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

uint32_t GroupCount(uint32_t full) { return BenchShortMode() ? 300 : full; }
int Seconds(int full) { return BenchShortMode() ? 2 : full; }

double MillisecondsSince(Clock::time_point then) {
  return std::chrono::duration<double, std::milli>(Clock::now() - then).count();
}

// ---- commands behind the answers to a service that asks for all its groups

constexpr milliseconds kCommandLimit{5000};

// A command given for `row` with `button` (a frame of `type`) while the
// answer to one request of the service for its `groups` leaves: the
// milliseconds from the click until the service read it, as TimeACommand;
// returns once the answer was read whole.
double TimeACommandBehindOneAnswer(LoggedInPage& scene, int row, ToolButton button, uint16_t type, uint32_t groups) {
  krtModernButton* tool = ButtonForRow(scene.Page(), row, button, kCommandLimit);
  FakeService& service = scene.service;
  const size_t before = service.CountFrames(kKRTMsgUnitGroup);
  service.SendFrame(kKRTMsgRequestAllUnitGroups);
  PumpUntil([&] { return service.CountFrames(kKRTMsgUnitGroup) > before; }, int(kCommandLimit.count()));
  const double ms =
      tool == nullptr ? -1 : MillisecondsUntilRead(service, type, 1, kCommandLimit, [tool] { ClickButton(tool); });
  PumpUntil([&] { return service.CountFrames(kKRTMsgUnitGroup) >= before + groups; }, 30000);
  return ms;
}

void BM_CommandsBehindAnswersForAllGroups(benchmark::State& state) {
  const int floodPerSecond = int(state.range(0));
  const uint32_t count = GroupCount(5000);
  const int commands = BenchShortMode() ? 4 : 24;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, false), CountingServiceOptions());
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");

  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    if (floodPerSecond > 0) {
      service.SetRequestFlood(kKRTMsgRequestAllUnitGroups, floodPerSecond);
      PumpEvents(1000);  // the answers fill the way
    }
    std::vector<double> took;
    int lost = 0;
    for (int i = 0; i < commands; ++i) {
      // A start, then a stop of the same row once its start came.
      const bool start = i % 2 == 0;
      const ToolButton button = start ? kBtnStartGroups : kBtnStopGroups;
      const uint16_t type = start ? kKRTMsgStartUnitGroup : kKRTMsgStopUnitGroup;
      const double ms = floodPerSecond > 0 ? TimeACommand(scene, i / 2, button, type, kCommandLimit)
                                           : TimeACommandBehindOneAnswer(scene, i / 2, button, type, count);
      lost += ms < 0;
      took.push_back(ms < 0 ? double(kCommandLimit.count()) : ms);
      PumpEvents(250);
    }
    service.SetRequestFlood(kKRTMsgRequestAllUnitGroups, 0);
    std::sort(took.begin(), took.end());
    state.SetIterationTime(MillisecondsSince(began) / 1000);
    state.counters["groups"] = count;
    state.counters["commands"] = double(commands);
    state.counters["commands_lost"] = lost;
    state.counters["command_median_ms"] = took[took.size() / 2];
    state.counters["command_worst_ms"] = took.back();
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel(std::string("targets: command_median_ms <= ") + (floodPerSecond > 0 ? "60" : "100") +
                 ", command_worst_ms <= 1000, commands_lost 0, page_kept 1");
}
BENCHMARK(BM_CommandsBehindAnswersForAllGroups)
    ->ArgName("flood_per_s")
    ->Arg(200)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// ---- answers for all groups, whole and without pauses

// When the service read each group of the answers, as it read them.
class GroupsRead {
 public:
  FakeServiceOptions Options() {
    FakeServiceOptions options = CountingServiceOptions();
    options.keepFrame = [this](uint16_t type, const std::vector<uint8_t>&) {
      if (type == kKRTMsgUnitGroup) {
        std::lock_guard<std::mutex> hold(mutex);
        times.push_back(Clock::now());
      }
      return false;
    };
    return options;
  }
  // Those read since the last call.
  std::vector<Clock::time_point> Take() {
    std::lock_guard<std::mutex> hold(mutex);
    return std::exchange(times, {});
  }

 private:
  std::mutex mutex;
  std::vector<Clock::time_point> times;
};

void BM_AnswersForAllGroupsWhole(benchmark::State& state) {
  const uint32_t count = GroupCount(1000);
  const int logins = BenchShortMode() ? 1 : 3;
  SetPanelWindowProvider(nullptr);
  for (auto _ : state) {
    double worstAnswer = 0, worstGap = 0, spent = 0;
    int whole = 0;
    for (int login = 0; login < logins; ++login) {
      GroupsRead read;
      LoggedInPage scene(NewOneUnitGroups(1, count, false), read.Options());
      if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
      for (int answer = 0; answer < 3; ++answer) {
        read.Take();
        const double ms = MillisecondsUntilRead(scene.service, kKRTMsgUnitGroup, count, milliseconds(10000),
                                                [&] { scene.service.SendFrame(kKRTMsgRequestAllUnitGroups); });
        const std::vector<Clock::time_point> times = read.Take();
        whole += ms >= 0;
        worstAnswer = std::max(worstAnswer, ms < 0 ? 10000.0 : ms);
        spent += std::max(ms, 0.0) / 1000;
        for (size_t i = 1; i < times.size(); ++i)
          worstGap = std::max(worstGap, std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
        PumpEvents(300);
      }
    }
    state.SetIterationTime(spent);
    state.counters["groups"] = count;
    state.counters["answers_whole"] = whole;
    state.counters["answer_worst_ms"] = worstAnswer;
    state.counters["gap_worst_ms"] = worstGap;
  }
  state.SetLabel("targets: answer_worst_ms <= 400, gap_worst_ms <= 100, answers_whole = 3 x logins");
}
BENCHMARK(BM_AnswersForAllGroupsWhole)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- wake-ups of the connection thread

double WakeUpsPerSecond(int seconds) {
  return ConnectionThreadOver([seconds] { PumpEvents(seconds * 1000); }).wakeUpsPerSecond;
}

void BM_ConnectionThreadWakeUps(benchmark::State& state) {
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, 16, true), CountingServiceOptions());
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  PumpEvents(2000);
  for (auto _ : state) {
    const double atRest = WakeUpsPerSecond(Seconds(10));
    scene.service.SetStatisticsAnswers(false);
    PumpEvents(3000);  // the requests on their way turn late, the probes begin
    const double unanswered = WakeUpsPerSecond(Seconds(10));
    scene.service.SetStatisticsAnswers(true);
    state.SetIterationTime(2.0 * Seconds(10));
    state.counters["wakeups_at_rest_per_s"] = atRest;
    state.counters["wakeups_unanswered_per_s"] = unanswered;
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: wakeups_at_rest_per_s <= 20, wakeups_unanswered_per_s <= 20, page_kept 1");
}
BENCHMARK(BM_ConnectionThreadWakeUps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- a service that reads a byte a second

void BM_OneByteASecondReader(benchmark::State& state) {
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, 3, true), CountingServiceOptions());
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  for (auto _ : state) {
    scene.service.SetSocketReadRate(1);
    PumpEvents(Seconds(20) * 1000);
    const size_t first = scene.service.UnreadBytes();
    PumpEvents(Seconds(40) * 1000);
    const size_t last = scene.service.UnreadBytes();
    scene.service.SetSocketReadRate(0);
    state.SetIterationTime(Seconds(60));
    state.counters["unread_first_kb"] = double(first) / 1000;
    state.counters["unread_growth_b"] = double(last) - double(first);
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: page_kept 1, unread_growth_b <= 40");
}
BENCHMARK(BM_OneByteASecondReader)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace flow_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
