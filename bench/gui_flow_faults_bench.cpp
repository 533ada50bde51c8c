// Services that a lab has and the flow of a connection must keep: one that
// stops reading and talks on, one slow over every frame, one that answers
// nothing for a while, and one that floods its requests while it reads
// slowly. Each runs in the program's own main window in one process, logged
// in to the test service over loopback, the service's page shown; the
// seconds count from the moment the page showed every group, a second or
// two after the login.
//
// stalled: 5,000 running groups; the service's receive buffer 16 KiB; its
// program stops reading at 16 s, its records going on; then 20,000 stops
// queued through the connection, as the page queues each; from 34 s to
// 48 s:
//   conn_cpu_pct        the connection thread's CPU, of one core     <= 1
//   conn_wakeups_per_s  its wake-ups a second                        <= 20
// then the connection ended as the close ends it (its goodbye and
// deadline), and the service reading again:
//   unread_told         what the ending counts: not_reached (still   = unread_at_
//                       queued, or not taken by its system) and        the_end
//                       taken_unread (taken, not shown read)
//   unread_at_the_end   the stops the service's program had not
//                       read when the connection ended
//   read_later          those it read once reading again (what its    -
//                       system had taken)
//   end_s               from the goodbye until the connection        -
//                       thread ended, by the deadline 3 s on (-1:
//                       not within 5 s)
// slow_demo: the demo's slow service (3 groups of ten units, 500 ms over
// every frame it reads, from the login on); a Start through the page
// clicked at 60 s:
//   start_read_s        from the click until the service read it     <= 4
// stats_resume: 1, 10, 50 and 500 stopped groups, each asked once a
// second; the service answers nothing it reads from 20 s to 45 s (it reads
// on), then as before; the statistics requests it reads a second
// (before_per_s: from 10 s to 20 s, about one per group):
//   back_s              from the outage's end until the end of the   <= 2
//                       first whole second with 0.8 per group or more
//   settled_s           ... with 90 % of before_per_s or more        not -1
//   later_per_s         from 55 s to 65 s, per group                 >= 0.8
// lost_answer: one stopped group of id 0, asked once a second; the service
// leaves out its answer to the third request and answers every other:
//   answered_again_s    from the lost one until an answer came in    <= 2
//   later_per_s         requests a second from 10 s to 20 s after    0.8 to 1.2
// set_under_flood: 1,000 groups (every second a PTP group); the service
// takes 1.5 ms over every frame it reads and asks every 50 ms, for 30 s,
// for all groups, 100 groups' statistics, 100 units' details, 50 port-state
// counts and its configuration; a reset and a start through the page every
// 2 s meanwhile:
//   group_records       groups of its answers for all groups that    >= 500
//                       the service read while it flooded
//   in_order            the page's commands it read in the order     = given
//                       given (given: 30)
// Each also gives page_kept (the login never ended on its own: 1).
// KRT_BENCH_SHORT=1 makes it a check that it works: 100 groups, a few
// seconds each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionThread.h"
#include "CountSamples.h"
#include "GivenCommands.h"
#include "GuiBenchMain.h"
#include "LoggedInPage.h"
#include "OneUnitGroup.h"
#include "PageCommands.h"
#include "ServiceDone.h"
#include "SessionSeconds.h"
#include "ShortRun.h"
#include "fakesvc/FakeService.h"
#include "link/FlowClock.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/ServiceGroups.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/GroupPageControls.h"
#include "support/PumpEvents.h"

namespace flow_faults_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// ---- a service that stops reading and talks on while the user's commands wait

// Doubled by the system: 16 KiB, as tcp_rmem "4096 16384 32768" gives a
// service's sockets.
constexpr int kSmallReceiveBuffer = 8192;

void BM_StalledReaderWhileCommandsWait(benchmark::State& state) {
  const uint32_t count = uint32_t(Full(5000, 100));
  const uint32_t stops = uint32_t(Full(20000, 1200));
  FakeServiceOptions options = CountingServiceOptions();
  options.receiveBufferBytes = kSmallReceiveBuffer;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, true), options);
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  const Clock::time_point session = Clock::now();
  KRTRemoteConnection* connection = scene.connection.get();

  for (auto _ : state) {
    RunUntilSecond(session, Full(16, 0.5));
    service.SetReading(false);
    const std::vector<KRTRef<KRTUnitGroup>> groups = ShareUnitGroups(*connection->GetDaemon());
    for (uint32_t i = 0; i < stops; ++i)
      connection->QueueCommand(kKRTMsgStopUnitGroup, groups[i % groups.size()].get());
    RunUntilSecond(session, Full(34, 1));
    const ConnectionThreadRates rates = ConnectionThreadOver([&] { RunUntilSecond(session, Full(48, 2)); });
    const bool kept = scene.PageKept();
    // The close's own steps, the window not running meanwhile: the ending
    // is left here to be read, not taken by the row's next tick.
    const Clock::time_point ending = Clock::now();
    connection->Disconnect(false);
    connection->EndBy(FlowClock::Now() + flow::kCloseGoodbyeLimit);
    const bool ended = connection->WaitForThreadEnd();
    const double endSeconds = SecondsSince(ending);
    const size_t readAtTheEnd = service.CountFrames(kKRTMsgStopUnitGroup);
    const KRTRemoteConnection::Ending told = connection->TakeEnding();
    service.SetReading(true);
    AwaitServiceDone(service, kKRTMsgStopUnitGroup, milliseconds(60000));
    state.SetIterationTime(Full(14, 1));
    state.counters["groups"] = count;
    state.counters["stops_given"] = stops;
    state.counters["conn_cpu_pct"] = rates.cpuPercent;
    state.counters["conn_wakeups_per_s"] = rates.wakeUpsPerSecond;
    state.counters["not_reached"] = told.notReached;
    state.counters["taken_unread"] = told.takenUnread;
    state.counters["unread_told"] = double(told.notReached) + double(told.takenUnread);
    state.counters["unread_at_the_end"] = double(stops - readAtTheEnd);
    state.counters["read_later"] = double(service.CountFrames(kKRTMsgStopUnitGroup) - readAtTheEnd);
    state.counters["end_s"] = ended ? endSeconds : -1;
    state.counters["page_kept"] = kept ? 1 : 0;
  }
  state.SetLabel("targets: conn_cpu_pct <= 1, conn_wakeups_per_s <= 20, unread_told = unread_at_the_end, page_kept 1");
}
BENCHMARK(BM_StalledReaderWhileCommandsWait)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- a Start on the demo's slow service

// A stopped group of ten units, every second one a PTP group, as the demo's.
KRTUnitGroup* NewDemoGroup(uint32_t id) {
  KRTUnitGroup* group = NewBenchGroup(id, 10);
  if (id % 2 == 0) group->SetKind(kKRTKindPTP);
  return group;
}

void BM_StartOnTheDemosSlowService(benchmark::State& state) {
  const milliseconds limit(BenchShortMode() ? 10000 : 60000);
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene({NewDemoGroup(1), NewDemoGroup(2), NewDemoGroup(3)}, CountingServiceOptions(),
                     [](FakeService& service) { service.SetSlowReading(milliseconds(500), EveryMessageType()); });
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  const Clock::time_point session = Clock::now();

  for (auto _ : state) {
    RunUntilSecond(session, Full(60, 2));
    const double ms = TimeACommand(scene, 0, kBtnStartGroups, kKRTMsgStartUnitGroup, limit);
    state.SetIterationTime(ms < 0 ? double(limit.count()) / 1000 : ms / 1000);
    state.counters["start_read_s"] = ms < 0 ? -1 : ms / 1000;
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: start_read_s <= 4 (not -1), page_kept 1");
}
BENCHMARK(BM_StartOnTheDemosSlowService)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- statistics after an outage of the service's answers

void BM_StatisticsAfterAnOutageOfAnswers(benchmark::State& state) {
  const uint32_t count = uint32_t(Full(double(state.range(0)), 100));
  const double outageFrom = Full(20, 2), outageTo = Full(45, 3.5);
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, false), CountingServiceOptions());
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  const Clock::time_point session = Clock::now();

  for (auto _ : state) {
    CountSamples asked([&service] { return service.CountFrames(kKRTMsgRequestStatistics); });
    RunUntilSecond(session, outageFrom);
    const Clock::time_point outageEnds = SecondsAfter(Clock::now(), outageTo - outageFrom);
    service.AnswerNothingFor(std::chrono::duration_cast<milliseconds>(outageEnds - Clock::now()));
    RunUntilSecond(session, Full(65, 5.5));
    asked.Stop();
    state.SetIterationTime(SecondsSince(outageEnds));
    state.counters["groups"] = count;
    state.counters["back_s"] = asked.SecondsUntilRate(outageEnds, 0.8 * count);
    const double before = asked.RateBetween(SecondsAfter(session, Full(10, 1)), SecondsAfter(session, outageFrom));
    state.counters["before_per_s"] = before;
    state.counters["settled_s"] = asked.SecondsUntilRate(outageEnds, 0.9 * before);
    state.counters["later_per_s"] =
        asked.RateBetween(SecondsAfter(session, Full(55, 4.5)), SecondsAfter(session, Full(65, 5.5))) / count;
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: back_s <= 2 (not -1), settled_s not -1, later_per_s >= 0.8, page_kept 1");
}
BENCHMARK(BM_StatisticsAfterAnOutageOfAnswers)
    ->Apply([](benchmark::internal::Benchmark* run) {
      if (BenchShortMode()) {
        run->Arg(100);
        return;
      }
      for (int groups : {1, 10, 50, 500}) run->Arg(groups);
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// ---- one group whose answer was lost

void BM_OneGroupAfterALostAnswer(benchmark::State& state) {
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(0, 1, false), CountingServiceOptions());
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  KRTUnitGroup* group = scene.connection->GetDaemon()->GetUnitGroup(0);
  const auto asked = [&service] { return service.CountFrames(kKRTMsgRequestStatistics); };
  const auto answeredAt = [group] { return group->GetPacketFigures().last.receivedAt; };

  for (auto _ : state) {
    // The third request of the page's round goes unanswered.
    const size_t first = asked();
    PumpUntil([&] { return asked() >= first + 2; }, 5000);
    service.SetStatisticsAnswers(false);
    PumpUntil([&] { return asked() >= first + 3; }, 5000);
    service.SetStatisticsAnswers(true);
    const Clock::time_point lost = Clock::now();
    const uint64_t answeredBefore = answeredAt();
    PumpUntil([&] { return answeredAt() != answeredBefore; }, 10000);
    const double again = answeredAt() != answeredBefore ? SecondsSince(lost) : -1;
    RunUntilSecond(lost, Full(10, 2));
    const size_t from = asked();
    RunUntilSecond(lost, Full(20, 4));
    state.SetIterationTime(SecondsSince(lost));
    state.counters["answered_again_s"] = again;
    state.counters["later_per_s"] = double(asked() - from) / Full(10, 2);
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: answered_again_s <= 2 (not -1), later_per_s 0.8 to 1.2, page_kept 1");
}
BENCHMARK(BM_OneGroupAfterALostAnswer)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- the answer for every group under a slow reader's flood of requests

bool IsResetOrStart(uint16_t type, const std::vector<uint8_t>&) {
  return type == kKRTMsgResetStatistics || type == kKRTMsgStartUnitGroup;
}

void BM_GroupSetUnderAMixedFlood(benchmark::State& state) {
  const uint32_t count = uint32_t(Full(1000, 100));
  const int rounds = int(Full(15, 1));  // of a reset and a start, 2 s each
  FakeServiceOptions options = CountingServiceOptions();
  options.keepFrame = IsResetOrStart;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewMixedOneUnitGroups(count), options);
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  service.SetSlowReading(std::chrono::microseconds(1500), EveryMessageType());
  PumpEvents(int(Full(2000, 500)));  // the page's statistics requests meet the slow reader

  for (auto _ : state) {
    Answers answers;
    service.ClearFrames();
    const Clock::time_point flooded = Clock::now();
    service.SetMixedRequestFlood(true);
    std::vector<GivenCommand> given;
    for (int round = 0; round < rounds; ++round) {
      if (ClickForRow(page, round, kBtnResetStatistics, milliseconds(2000)))
        given.emplace_back(kKRTMsgResetStatistics, IdAtRow(page, round));
      if (ClickForRow(page, round, kBtnStartGroups, milliseconds(2000)))
        given.emplace_back(kKRTMsgStartUnitGroup, IdAtRow(page, round));
      RunUntilSecond(flooded, 2.0 * (round + 1));
    }
    const size_t groupRecords = service.CountFrames(kKRTMsgUnitGroup);
    const double floodSeconds = SecondsSince(flooded);
    service.SetMixedRequestFlood(false);
    const bool arrived = PumpUntil([&] { return service.Frames().size() >= given.size(); }, 60000);
    state.SetIterationTime(floodSeconds);
    state.counters["groups"] = count;
    state.counters["flood_s"] = floodSeconds;
    state.counters["group_records"] = double(groupRecords);
    state.counters["given"] = double(given.size());
    state.counters["in_order"] = arrived ? InTheirPlace(given, service.Frames()) : 0;
    state.counters["flood_requests"] = double(service.FloodRequestsSent());
    state.counters["refused"] = double(scene.connection->GetSendStanding().refusedRequests);
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: group_records >= 500, in_order = given (" + std::to_string(2 * rounds) + "), page_kept 1");
}
BENCHMARK(BM_GroupSetUnderAMixedFlood)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace flow_faults_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
