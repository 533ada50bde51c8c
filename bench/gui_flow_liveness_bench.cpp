// Liveness that cannot run out, and a command that never waits on the
// service's backlog: the flow of a connection over many faults on one
// connection, among answers nobody asked for, and at a slow service that
// floods. Each runs in the program's own main window in one process, logged
// in to the test service over loopback, the service's page shown; the
// seconds count from the moment the page showed every group.
//
// stats_cycles: 1, 2 and 10 stopped groups, asked once a second by the
// page; the service answers nothing it reads for 5 s every 10 s, from 20 s
// to 125 s (eleven outages on one connection), then everything. Requests a
// second of the group asked least, in the answering part of each cycle from
// its second second on, and after the last outage (127 s to 148 s):
//   worst_cycle_per_s   the least of the eleven cycles              >= 0.8
//   after_last_per_s    after the last                              >= 0.8
// unasked_unit_answers: 3 groups of ten units; from 30 s the service reads
// nothing and sends, twice a second, the details of units 0 to 3 of every
// group, as it passes on another controller's answers; "Reset All" three
// times, a Start, then the close:
//   unread_told         what the ending counts, not reached and     = 10
//                       taken unread
//   unread_at_the_end   the commands the service had not read       10
//   shown_carried_out   of those, named as the page shows them      0
// command_at_slow_reader: 1,000 groups (every second a PTP group); the
// service takes 1.5 ms over every frame it reads and floods every request
// (its groups, statistics, unit details, port-state counts, configuration,
// every 50 ms); once a second the page defines a group, starts, stops and
// deletes it:
//   record_median_ms    from a cycle's queueing until the service    <= 400
//                       read its group's record, median of 30
//   record_worst_ms     the worst of them                            -
// KRT_BENCH_SHORT=1 makes each a check that it works: a few seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CountSamples.h"
#include "GuiBenchMain.h"
#include "LoggedInPage.h"
#include "OneUnitGroup.h"
#include "PageCommands.h"
#include "SessionSeconds.h"
#include "ShortRun.h"
#include "fakesvc/FakeService.h"
#include "link/FlowClock.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/BigEndian.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "model/ServiceGroups.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "panel/ToolButtonStates.h"
#include "support/GroupPageControls.h"
#include "support/PumpEvents.h"

namespace flow_liveness_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// ---- statistics over eleven outages on one connection

bool IsStatisticsRequest(uint16_t type, const std::vector<uint8_t>&) { return type == kKRTMsgRequestStatistics; }

void BM_StatisticsOverOutagesOnOneConnection(benchmark::State& state) {
  const uint32_t count = uint32_t(state.range(0));
  // From `first` s, outages of `outage` s every `cycle` s, `outages` of them.
  const double first = Full(20, 2), outage = Full(5, 1), cycle = Full(10, 4), end = Full(148, 14);
  const int outages = int(Full(11, 2));
  FakeServiceOptions options = CountingServiceOptions();
  options.keepFrame = IsStatisticsRequest;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, false), options);
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  const Clock::time_point session = Clock::now();
  // The requests of the group asked least so far.
  const auto least = [&service, count] {
    std::map<uint32_t, size_t> asked;
    for (const FakeFrame& frame : service.Frames())
      if (frame.payload.size() >= 4) ++asked[uint32_t(GetBigEndian(frame.payload.data(), 4))];
    size_t fewest = asked.size() < count ? 0 : SIZE_MAX;
    for (const auto& [id, times] : asked) fewest = std::min(fewest, times);
    return fewest;
  };

  for (auto _ : state) {
    CountSamples asked(least);
    double worst = -1;
    for (int i = 0; i < outages; ++i) {
      const double from = first + i * cycle;
      RunUntilSecond(session, from);
      service.AnswerNothingFor(std::chrono::duration_cast<milliseconds>(std::chrono::duration<double>(outage)));
      RunUntilSecond(session, from + cycle);
      const double rate =
          asked.RateBetween(SecondsAfter(session, from + outage + 2), SecondsAfter(session, from + cycle));
      worst = worst < 0 ? rate : std::min(worst, rate);
    }
    const double last = first + (outages - 1) * cycle + outage;
    RunUntilSecond(session, end);
    asked.Stop();
    state.SetIterationTime(end);
    state.counters["groups"] = count;
    state.counters["worst_cycle_per_s"] = worst;
    state.counters["after_last_per_s"] = asked.RateBetween(SecondsAfter(session, last + 2), SecondsAfter(session, end));
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: worst_cycle_per_s >= 0.8, after_last_per_s >= 0.8, page_kept 1");
}
BENCHMARK(BM_StatisticsOverOutagesOnOneConnection)
    ->Apply([](benchmark::internal::Benchmark* run) {
      if (BenchShortMode()) {
        run->Arg(2);
        return;
      }
      for (int groups : {1, 2, 10}) run->Arg(groups);
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// ---- answers nobody asked for, over commands never read

bool IsResetOrStart(uint16_t type, const std::vector<uint8_t>&) {
  return type == kKRTMsgResetStatistics || type == kKRTMsgStartUnitGroup;
}

void BM_UnaskedUnitAnswersOverUnreadCommands(benchmark::State& state) {
  FakeServiceOptions options = CountingServiceOptions();
  options.keepFrame = IsResetOrStart;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene({NewBenchGroup(1, 10), NewBenchGroup(2, 10), NewBenchGroup(3, 10)}, options);
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  const Clock::time_point session = Clock::now();
  KRTRemoteConnection* connection = scene.connection.get();

  for (auto _ : state) {
    RunUntilSecond(session, Full(30, 2));
    service.SetReading(false);
    service.SendFrames({});
    service.SetUnaskedUnitDetails(2, 4);
    RunUntilSecond(session, Full(32, 3));
    int given = 0;
    for (int i = 0; i < 3; ++i) {
      ClickButton(ToolButtonOf(page, kBtnResetAllStatistics));
      given += 3;
      RunFor(milliseconds(300));
    }
    if (ClickForRow(page, 0, kBtnStartGroups, milliseconds(2000))) ++given;
    RunUntilSecond(session, Full(36, 5));
    // The close's own steps, the window not running meanwhile.
    connection->Disconnect(false);
    connection->EndBy(FlowClock::Now() + flow::kCloseGoodbyeLimit);
    connection->WaitForThreadEnd();
    service.SetUnaskedUnitDetails(0, 0);
    const size_t readAtTheEnd = service.Frames().size();
    const KRTRemoteConnection::Ending told = connection->TakeEnding();
    service.SetReading(true);
    state.SetIterationTime(Full(36, 5));
    state.counters["given"] = given;
    state.counters["unread_told"] = double(told.notReached) + double(told.takenUnread);
    state.counters["unread_at_the_end"] = double(given) - double(readAtTheEnd);
    state.counters["shown_carried_out"] = told.shownCarriedOut;
  }
  state.SetLabel("targets: unread_told = unread_at_the_end = given (10), shown_carried_out 0");
}
BENCHMARK(BM_UnaskedUnitAnswersOverUnreadCommands)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- a command at a slow reader that floods

// The ids of the groups the page defines: none of the service's own.
constexpr uint32_t kCycleIds = 900000;

// A group definition of the cycles': its id read from the record.
bool IsCycleRecord(uint16_t type, const std::vector<uint8_t>& payload) {
  if (type != kKRTMsgUnitGroup) return false;
  const RecordBlockView block = PeekRecordBlock(payload.data(), uint32_t(payload.size()), 0, kKRTClassUnitGroup);
  return block && block.Size() >= 4 && block.GetU32(0) >= kCycleIds;
}

void BM_CycleAtASlowReaderThatFloods(benchmark::State& state) {
  const uint32_t count = uint32_t(Full(1000, 100));
  const int cycles = int(Full(30, 3));
  FakeServiceOptions options = CountingServiceOptions();
  options.keepFrame = IsCycleRecord;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewMixedOneUnitGroups(count), options);
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  KRTRemoteConnection* connection = scene.connection.get();
  service.SetSlowReading(std::chrono::microseconds(1500), EveryMessageType());
  service.SetMixedRequestFlood(true);
  RunFor(milliseconds(int(Full(5000, 1000))));  // the flood and the page's requests meet the slow reader

  for (auto _ : state) {
    // When each cycle was queued, and when the service read its record,
    // watched on a thread of its own while the window runs.
    std::vector<Clock::time_point> queued(cycles), read(cycles);
    std::atomic<bool> watching{true};
    std::thread watcher([&] {
      size_t seen = 0;
      while (watching && seen < size_t(cycles)) {
        const size_t now = service.Frames().size();
        for (; seen < std::min(now, size_t(cycles)); ++seen) read[seen] = Clock::now();
        std::this_thread::sleep_for(milliseconds(1));
      }
    });
    const Clock::time_point began = Clock::now();
    for (int i = 0; i < cycles; ++i) {
      RunUntilSecond(began, i);
      KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Adopt(NewBenchGroup(kCycleIds + i, 1));
      queued[i] = Clock::now();
      connection->QueueCommand(kKRTMsgUnitGroup, group.get());
      connection->QueueCommand(kKRTMsgStartUnitGroup, group.get());
      connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
      connection->QueueCommand(kKRTMsgDeleteUnitGroup, group.get());
    }
    PumpUntil([&] { return service.Frames().size() >= size_t(cycles); }, 60000);
    watching = false;
    watcher.join();
    std::vector<double> waits;
    for (int i = 0; i < cycles; ++i) {
      if (read[i] != Clock::time_point())
        waits.push_back(std::chrono::duration<double, std::milli>(read[i] - queued[i]).count());
    }
    std::sort(waits.begin(), waits.end());
    state.SetIterationTime(cycles);
    state.counters["cycles_read"] = double(waits.size());
    state.counters["record_median_ms"] = waits.empty() ? -1 : waits[waits.size() / 2];
    state.counters["record_worst_ms"] = waits.empty() ? -1 : waits.back();
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  service.SetMixedRequestFlood(false);
  state.SetLabel("targets: record_median_ms <= 400, cycles_read = " + std::to_string(cycles) + ", page_kept 1");
}
BENCHMARK(BM_CycleAtASlowReaderThatFloods)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace flow_liveness_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
