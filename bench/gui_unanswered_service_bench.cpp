// A service that leaves the program's requests unanswered, as a lab's
// services and networks do: one that stops answering statistics requests
// while it reads on, and one that loses every frame it reads for a while.
// Run in the program's own main window in one process, logged in to the
// test service over loopback, its page shown (1,000 one-unit groups): the
// page's statistics requests, the user's commands from its buttons and the
// close are what the user pays.
//
// Statistics answered for 8 s after the login, then none (the service reads
// on); 3 s later, 14 pairs of a Stop and a Start of a group through the
// page, each given once the page allows it (the Start once the stop's
// answer came); then the program's close (its close box):
//   stops, starts    those the service read, each within 10 s of    14, 14
//                    its click
//   command_worst_ms the longest of those 28 ways                  none
//   goodbye_last     the goodbye came, the last frame the service   1
//                    read
//   close_s          from the close until the window went           <= 5
// Every frame the service reads lost for 10 s, the groups stopped:
//   back_s           from the loss's end until the end of the first <= 2
//                    whole second whose statistics requests reached
//                    90 % of the rate before (before_per_s, over 5 s)
//   after_per_s      the rate in the second second after the loss   none
//   command_ms       a Start through the page, clicked as the loss  arrives
//                    ends, until the service read it (-1: not       (not -1)
//                    within 5 s)
//   page_kept        the login never ended                          1
// KRT_BENCH_SHORT=1 makes it a check that it works: 300 groups, shorter
// waits but for the loss, 3 pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "CountSamples.h"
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

namespace unanswered_service_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

uint32_t GroupCount() { return BenchShortMode() ? 300 : 1000; }
milliseconds Span(milliseconds full) { return BenchShortMode() ? std::min(full, milliseconds(2000)) : full; }

double SecondsSince(Clock::time_point then) { return std::chrono::duration<double>(Clock::now() - then).count(); }

// ---- statistics left unanswered

bool IsCommandOrGoodbye(uint16_t type, const std::vector<uint8_t>&) {
  return type == kKRTMsgStopUnitGroup || type == kKRTMsgStartUnitGroup || type == kKRTMsgDisconnect;
}

void BM_StatisticsUnanswered(benchmark::State& state) {
  constexpr milliseconds kCommandLimit{10000};
  const int pairs = BenchShortMode() ? 3 : 14;
  FakeServiceOptions options = CountingServiceOptions();
  options.keepFrame = IsCommandOrGoodbye;
  SetPanelWindowProvider(nullptr);
  const Clock::time_point login = Clock::now();
  LoggedInPage scene(NewOneUnitGroups(1, GroupCount(), true), options);
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  PumpUntil([&] { return Clock::now() >= login + Span(milliseconds(8000)); }, 60000);
  service.SetStatisticsAnswers(false);
  PumpEvents(int(Span(milliseconds(3000)).count()));

  for (auto _ : state) {
    Answers answers;
    int stops = 0, starts = 0;
    double worst = 0;
    for (int row = 0; row < pairs; ++row) {
      const double stop = TimeACommand(scene, row, kBtnStopGroups, kKRTMsgStopUnitGroup, kCommandLimit);
      const double start = TimeACommand(scene, row, kBtnStartGroups, kKRTMsgStartUnitGroup, kCommandLimit);
      stops += stop >= 0;
      starts += start >= 0;
      worst = std::max({worst, stop, start});
    }
    const Clock::time_point closed = Clock::now();
    scene.window->Close();
    PumpUntil([&] { return !scene.alive; }, 30000);
    const double closeSeconds = scene.alive ? -1 : SecondsSince(closed);
    service.WaitForOpenConnections(0, milliseconds(10000));
    const std::vector<FakeFrame> frames = service.Frames();
    state.SetIterationTime(SecondsSince(closed));
    state.counters["pairs"] = pairs;
    state.counters["stops"] = stops;
    state.counters["starts"] = starts;
    state.counters["command_worst_ms"] = worst;
    state.counters["goodbye_last"] = !frames.empty() && frames.back().type == kKRTMsgDisconnect ? 1 : 0;
    state.counters["close_s"] = closeSeconds;
  }
  state.SetLabel("targets: stops = starts = pairs, goodbye_last 1, close_s <= 5");
}
BENCHMARK(BM_StatisticsUnanswered)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- every frame lost for a while

void BM_EveryFrameLostFor10s(benchmark::State& state) {
  // The whole 10 s in the short mode too: a shorter loss is another case
  // (what went unanswered in it is not yet old enough to give up).
  constexpr milliseconds loss{10000};
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, GroupCount(), false), CountingServiceOptions());
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  PumpEvents(2000);  // the page's requests settle into their round

  for (auto _ : state) {
    CountSamples asked([&service] { return service.CountFrames(kKRTMsgRequestStatistics); });
    const Clock::time_point measured = Clock::now();
    PumpEvents(int(Span(milliseconds(5000)).count()));
    const double before = asked.RateBetween(measured, Clock::now());
    const Clock::time_point lossEnds = Clock::now() + loss;
    service.DropFramesFor(loss);
    PumpUntil([&] { return Clock::now() >= lossEnds; }, int(loss.count()) + 1000);
    const double command = TimeACommand(scene, 0, kBtnStartGroups, kKRTMsgStartUnitGroup, milliseconds(5000));
    PumpUntil([&] { return Clock::now() >= lossEnds + milliseconds(3000); }, 10000);
    asked.Stop();
    state.SetIterationTime(SecondsSince(lossEnds));
    state.counters["groups"] = GroupCount();
    state.counters["dropped"] = double(service.DroppedFrames());
    state.counters["before_per_s"] = before;
    state.counters["back_s"] = asked.SecondsUntilRate(lossEnds, before * 0.9);
    state.counters["after_per_s"] = asked.RateBetween(lossEnds + milliseconds(1000), lossEnds + milliseconds(2000));
    state.counters["command_ms"] = command;
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: back_s <= 2 (and not -1), command_ms not -1, page_kept 1");
}
BENCHMARK(BM_EveryFrameLostFor10s)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace unanswered_service_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
