// A big, busy service as a lab engineer meets it, in the program's own main
// window in one process, logged in to a test service over loopback, its
// page shown. What the program puts into the socket is only a small window
// beyond what the service has shown it read; everything else waits in the
// program, where it is counted.
//
// Start All of 20,000 stopped one-unit groups on a service that takes 10 ms
// over each start it reads (statistics requests it reads at once), the
// page asking every group's statistics each second; once the starts are in,
// 20 s of those requests, then a Stop of one group through the page:
//   starts_delivered  starts the service handled                20,000 (all)
//   start_all_s       from the click until the last start came  none (the
//                                                                 service's
//                                                                 own 200 s)
//   stats_per_s_max   statistics requests the service read in   <= 1,100 (a
//                     its busiest second of the 20               second's
//                                                                 allowance and
//                                                                 a burst)
//   stats_per_s_mean  ... on average over them                   <= 1,000
//   stop_ms           from the Stop's click until the service     <= 1,000
//                     read it
//   page_kept         the login never ended                      1
// A service that takes 1.5 ms over every frame it reads and asks for all
// its 5,000 groups 200 times a second and for every unit's details as fast
// as the program takes them, while a group is added, started, stopped and
// deleted once a second (15 times), then a logout through the page; run
// beside 0 and 2 busy loops:
//   cycles_in_order   cycles whose four commands arrived, in      15 (all)
//                     order, after the cycle before
//   goodbye_last      the goodbye arrived, after every cycle     1
//   logout_s          from the logout until the service found    none
//                     the connection closed
//   refused           the service's requests refused, their      none
//                     answers past their bound
// and, for the load: flood_requests (the requests the service sent),
// groups_answered and units_answered (the answers it read).
// A service of 5,000 groups that reads 300 KB/s (each frame its share of
// a second) while it asks for every unit's details as fast as the program
// takes them and, by turns, 200 times a second for all groups, a group's
// statistics, the configuration and a group's port-state counts; a reset
// and a start of a group given through the page once a second (15 s):
//   read_kb_per_s     what the service read a second, on average   >= 240
//                     over the whole seconds (read_kb_per_s_lowest:
//                     the lowest of them)
//   in_order          the resets and starts that arrived, in the    = given
//                     order given                                   (30)
//   page_kept         the login never ended                         1
// and refused (the service's requests refused, their answers past their
// bound).
// A service of 5,000 groups that takes 1.5 ms over every frame it reads,
// the page asking its statistics, asks once for each: the configuration, a
// group's statistics, an NTP unit's details, a PTP group's port-state
// counts and all groups; each asked once the one before was answered:
//   answered          requests whose answer came within 60 s       5 (all)
//   configuration_ms, statistics_ms, ntp_unit_ms, port_states_ms,
//   all_groups_ms (the last of the 5,000): each answer's time from the
//   request (-1: none)                                             none
// Stop All of 20,000 running groups on a service that takes 0.5 ms over each
// stop, and a second later a logout through the page, or the program's
// close (its close box), or, on a service that reads nothing, the close:
//   given             the stops given                            20,000
//   delivered         stops the service handled, once it has     -
//                     handled all it will
//   said              the stops the program said did not reach   -
//                     the service
//   said_unread       the stops it said reached the service       -
//                     without being shown read
//   accounted         delivered + said                           = given
//   unread_told       said + said_unread, of the stops the        >= given
//                     service had not read at the end             - read
//                     (read: those it handled by then)
//   close_s           from the close until the window went       <= 5
// KRT_BENCH_SHORT=1 makes it a check that it works: 300 groups, 3 cycles,
// 3 seconds of commands, 3 starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CountSamples.h"
#include "GivenCommands.h"
#include "GuiBenchMain.h"
#include "LoggedInPage.h"
#include "OneUnitGroup.h"
#include "PageCommands.h"
#include "ServiceDone.h"
#include "ShortRun.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/BigEndian.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/records/UnitGroupRecord.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/ConnectionTestAccess.h"
#include "support/GroupPageControls.h"
#include "support/PumpEvents.h"

namespace busy_service_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

uint32_t GroupCount(uint32_t full) { return BenchShortMode() ? 300 : full; }

double SecondsSince(Clock::time_point then) { return std::chrono::duration<double>(Clock::now() - then).count(); }

bool AwaitEnabled(KRTRCDaemonConfigPanel* page, ToolButton button) {
  return PumpUntil([page, button] { return ToolButtonOf(page, button)->IsButtonEnabled(); }, 60000);
}

// ---- Start All on a service that takes 10 ms over each start

void BM_StartAllOnABusyService(benchmark::State& state) {
  const uint32_t count = GroupCount(20000);
  constexpr milliseconds kPerStart{10};
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, false), CountingServiceOptions());
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  if (!AwaitEnabled(page, kBtnStartAllGroups)) return state.SkipWithError("Start All was never enabled");
  service.SetSlowReading(kPerStart, {kKRTMsgStartUnitGroup});

  for (auto _ : state) {
    Answers answers;
    const Clock::time_point clicked = Clock::now();
    ClickTool(page, kBtnStartAllGroups);
    const milliseconds limit = count * kPerStart * 3 + milliseconds(60000);
    PumpUntil([&] { return service.CountFrames(kKRTMsgStartUnitGroup) >= count || !scene.Kept(); }, int(limit.count()));
    const double startAll = SecondsSince(clicked);
    // The page asks for every group's statistics each second: what the
    // service reads of them a second, once the starts are in.
    std::vector<size_t> perSecond;
    size_t askedBefore = service.CountFrames(kKRTMsgRequestStatistics);
    for (int second = 0; second < (BenchShortMode() ? 3 : 20); ++second) {
      PumpEvents(1000);
      const size_t asked = service.CountFrames(kKRTMsgRequestStatistics);
      perSecond.push_back(asked - askedBefore);
      askedBefore = asked;
    }
    // A Stop of the first group, through the page, while they flow.
    GridOf(page)->ClearSelection();
    GridOf(page)->SelectRow(0);
    AwaitEnabled(page, kBtnStopGroups);
    const size_t stopsBefore = service.CountFrames(kKRTMsgStopUnitGroup);
    const Clock::time_point stopClicked = Clock::now();
    ClickTool(page, kBtnStopGroups);
    const bool stopped = PumpUntil([&] { return service.CountFrames(kKRTMsgStopUnitGroup) > stopsBefore; }, 60000);
    const double stopMs = stopped ? 1000 * SecondsSince(stopClicked) : -1;
    state.SetIterationTime(startAll);
    size_t most = 0, sum = 0;
    for (size_t asked : perSecond) {
      most = std::max(most, asked);
      sum += asked;
    }
    state.counters["groups"] = count;
    state.counters["starts_delivered"] = double(service.CountFrames(kKRTMsgStartUnitGroup));
    state.counters["start_all_s"] = startAll;
    state.counters["stats_per_s_max"] = double(most);
    state.counters["stats_per_s_mean"] = double(sum) / double(perSecond.size());
    state.counters["stop_ms"] = stopMs;
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel(
      "targets: starts_delivered = groups, stats_per_s_max <= 1100, stats_per_s_mean <= 1000, stop_ms <= 1000, "
      "page_kept 1");
}
BENCHMARK(BM_StartAllOnABusyService)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- a flood of requests from a service that reads slowly

constexpr uint32_t kCycleFirstId = 900000;

bool IsCycleFrame(uint16_t type, const std::vector<uint8_t>& payload) {
  switch (type) {
    case kKRTMsgStartUnitGroup:
    case kKRTMsgStopUnitGroup:
    case kKRTMsgDeleteUnitGroup:
    case kKRTMsgDisconnect: return true;
    case kKRTMsgUnitGroup: {
      const auto head = PeekUnitGroupRecord(payload.data(), uint32_t(payload.size()), 0);
      return head && head->id >= kCycleFirstId;
    }
    default: return false;
  }
}

uint32_t IdOf(const FakeFrame& frame) {
  if (frame.type == kKRTMsgUnitGroup) {
    const auto head = PeekUnitGroupRecord(frame.payload.data(), uint32_t(frame.payload.size()), 0);
    return head ? head->id : 0;
  }
  if (frame.payload.size() < 4) return 0;
  return uint32_t(frame.payload[0]) << 24 | uint32_t(frame.payload[1]) << 16 | uint32_t(frame.payload[2]) << 8 |
         frame.payload[3];
}

// The cycles whose add, start, stop and delete came in that order, each
// after the cycle before; and whether the goodbye came last of all.
struct CycleOrder {
  int inOrder = 0;
  bool goodbyeLast = false;
};

CycleOrder FollowCycles(const std::vector<FakeFrame>& frames, int cycles) {
  static const uint16_t kSteps[] = {kKRTMsgUnitGroup, kKRTMsgStartUnitGroup, kKRTMsgStopUnitGroup,
                                    kKRTMsgDeleteUnitGroup};
  CycleOrder order;
  size_t at = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    const uint32_t id = kCycleFirstId + uint32_t(cycle);
    size_t step = 0;
    for (; at < frames.size() && step < 4; ++at) {
      if (frames[at].type == kSteps[step] && IdOf(frames[at]) == id) ++step;
    }
    if (step == 4) ++order.inOrder;
  }
  order.goodbyeLast = !frames.empty() && frames.back().type == kKRTMsgDisconnect;
  return order;
}

void BM_RequestFloodFromASlowReader(benchmark::State& state) {
  const uint32_t count = GroupCount(5000);
  const int cycles = BenchShortMode() ? 3 : 15;
  FakeServiceOptions options = CountingServiceOptions();
  options.keepFrame = IsCycleFrame;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, false), options);
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  service.ClearFrames();
  std::vector<uint16_t> everyType;
  for (uint16_t type = kKRTMsgLogin; type <= kKRTMsgLeapSecondApplied; ++type) everyType.push_back(type);
  service.SetSlowReading(std::chrono::microseconds(1500), everyType);
  // Busy loops beside the program and the service, for a contended core.
  std::atomic<bool> busy{true};
  std::vector<std::thread> loops;
  for (int i = 0; i < int(state.range(0)); ++i)
    loops.emplace_back([&busy] {
      while (busy.load(std::memory_order_relaxed)) {
      }
    });

  for (auto _ : state) {
    service.SetRequestFlood(kKRTMsgRequestAllUnitGroups, 200);
    service.SetUnitDetailsFlood(FakeUnitFlood::kMixed);
    KRTRemoteConnection* connection = scene.connection.get();
    for (int cycle = 0; cycle < cycles; ++cycle) {
      auto group = KRTRef<KRTUnitGroup>::Adopt(NewOneUnitGroup(kCycleFirstId + uint32_t(cycle)));
      for (uint16_t type : {kKRTMsgUnitGroup, kKRTMsgStartUnitGroup, kKRTMsgStopUnitGroup, kKRTMsgDeleteUnitGroup})
        connection->QueueCommand(type, group.get());
      PumpEvents(1000);
    }
    Answers answers;
    const Clock::time_point loggingOut = Clock::now();
    ClickTool(page, kBtnDisconnect);
    PumpUntil([&] { return service.OpenConnections() == 0; }, 300000);
    const double logout = SecondsSince(loggingOut);
    service.SetRequestFlood(kKRTMsgRequestAllUnitGroups, 0);
    service.SetUnitDetailsFlood(FakeUnitFlood::kOff);
    const CycleOrder order = FollowCycles(service.Frames(), cycles);
    state.SetIterationTime(logout);
    state.counters["groups"] = count;
    state.counters["busy_loops"] = double(state.range(0));
    state.counters["cycles"] = cycles;
    state.counters["cycles_in_order"] = order.inOrder;
    state.counters["goodbye_last"] = order.goodbyeLast ? 1 : 0;
    state.counters["logout_s"] = service.OpenConnections() == 0 ? logout : -1;
    state.counters["refused"] = double(ConnectionTestAccess::RefusedRequests(*connection));
    state.counters["flood_requests"] = double(service.FloodRequestsSent());
    state.counters["groups_answered"] = double(service.CountFrames(kKRTMsgUnitGroup));
    state.counters["units_answered"] =
        double(service.CountFrames(kKRTMsgNTPUnitDetails) + service.CountFrames(kKRTMsgPTPUnitDetails));
  }
  busy = false;
  for (std::thread& loop : loops) loop.join();
  state.SetLabel("targets: cycles_in_order = cycles, goodbye_last 1");
}
BENCHMARK(BM_RequestFloodFromASlowReader)
    ->Apply([](benchmark::internal::Benchmark* run) {
      run->Arg(0);
      if (!BenchShortMode()) run->Arg(2);
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// ---- a service that reads 300 KB/s while it asks for everything

std::vector<uint8_t> IdPayload(uint32_t id) {
  std::vector<uint8_t> payload(4);
  PutBigEndian(payload.data(), id, 4);
  return payload;
}

// The requests the service asks by turns, each for a fifth of a second at
// 200 a second, beside its flood of every unit's details: all groups, a
// group's statistics, the configuration, a PTP group's port-state counts.
struct AskedKind {
  uint16_t type;
  std::vector<uint8_t> payload;
};

std::vector<AskedKind> EveryRequestKind() {
  return {{kKRTMsgRequestAllUnitGroups, {}},
          {kKRTMsgRequestStatistics, IdPayload(1)},
          {kKRTMsgRequestConfiguration, {}},
          {kKRTMsgRequestPortStateCounts, IdPayload(2)}};
}

void BM_FloodFromAServiceReading300KBps(benchmark::State& state) {
  constexpr uint64_t kReadRate = 300000;
  const uint32_t count = GroupCount(5000);
  const int seconds = BenchShortMode() ? 3 : 15;
  // Everything the service read, counted as it reads it; the user's resets
  // and starts kept.
  std::atomic<size_t> bytesRead{0};
  FakeServiceOptions options = CountingServiceOptions();
  options.keepFrame = [&bytesRead](uint16_t type, const std::vector<uint8_t>& payload) {
    bytesRead += kKRTFrameHeaderSize + payload.size();
    return type == kKRTMsgResetStatistics || type == kKRTMsgStartUnitGroup;
  };
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewMixedOneUnitGroups(count), options);
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  service.ClearFrames();
  const std::vector<AskedKind> kinds = EveryRequestKind();

  for (auto _ : state) {
    service.SetReadRate(kReadRate);
    service.SetUnitDetailsFlood(FakeUnitFlood::kMixed);
    PumpEvents(1000);  // the floods take hold
    Answers answers;
    std::vector<GivenCommand> given;
    CountSamples read([&bytesRead] { return bytesRead.load(); });
    for (int second = 0, turn = 0; second < seconds; ++second) {
      // A reset and a start of the next group, once a second.
      if (ClickForRow(page, second, kBtnResetStatistics, milliseconds(5000)))
        given.emplace_back(kKRTMsgResetStatistics, IdAtRow(page, second));
      if (ClickForRow(page, second, kBtnStartGroups, milliseconds(5000)))
        given.emplace_back(kKRTMsgStartUnitGroup, IdAtRow(page, second));
      for (int fifth = 0; fifth < 5; ++fifth, ++turn) {
        const AskedKind& kind = kinds[size_t(turn) % kinds.size()];
        service.SetRequestFlood(kind.type, 200, kind.payload);
        PumpEvents(200);
      }
    }
    read.Stop();
    service.SetRequestFlood(kKRTMsgRequestAllUnitGroups, 0);
    service.SetUnitDetailsFlood(FakeUnitFlood::kOff);
    const bool arrived = PumpUntil([&] { return service.Frames().size() >= given.size(); }, 60000);
    service.SetReadRate(0);
    const std::vector<double> perSecond = read.PerWholeSecond();
    double sum = 0;
    for (double rate : perSecond) sum += rate;
    state.SetIterationTime(double(seconds));
    state.counters["groups"] = count;
    state.counters["read_kb_per_s"] = perSecond.empty() ? -1 : sum / double(perSecond.size()) / 1000;
    state.counters["read_kb_per_s_lowest"] =
        perSecond.empty() ? -1 : *std::min_element(perSecond.begin(), perSecond.end()) / 1000;
    state.counters["given"] = double(given.size());
    state.counters["in_order"] = arrived ? InTheirPlace(given, service.Frames()) : 0;
    state.counters["refused"] = double(ConnectionTestAccess::RefusedRequests(*scene.connection));
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: read_kb_per_s >= 240, in_order = given (" + std::to_string(2 * seconds) + "), page_kept 1");
}
BENCHMARK(BM_FloodFromAServiceReading300KBps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- a request of each kind from a service that reads slowly

void BM_RequestsOfASlowReader(benchmark::State& state) {
  const uint32_t count = GroupCount(5000);
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewMixedOneUnitGroups(count), CountingServiceOptions());
  FakeService& service = scene.service;
  if (scene.Page() == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  KRTRef<KRTUnit> unit;  // of group 1, an NTP group
  {
    KRTLock hold(service.Model());
    unit = KRTRef<KRTUnit>::Share(service.Model()->GetUnitGroup(0)->GetUnit(0));
  }
  std::vector<uint16_t> everyType;
  for (uint16_t type = kKRTMsgLogin; type <= kKRTMsgLeapSecondApplied; ++type) everyType.push_back(type);
  service.SetSlowReading(std::chrono::microseconds(1500), everyType);
  PumpEvents(2000);  // the page's statistics requests meet the slow reader
  const struct {
    const char* counter;
    std::function<void()> ask;
    uint16_t answer;
    size_t frames;  // the answer's
  } requests[] = {
      {"configuration_ms", [&] { service.SendFrame(kKRTMsgRequestConfiguration); }, kKRTMsgConfiguration, 1},
      {"statistics_ms", [&] { service.SendFrame(kKRTMsgRequestStatistics, IdPayload(5)); }, kKRTMsgStatistics, 1},
      {"ntp_unit_ms", [&] { service.Send(kKRTMsgRequestNTPUnitDetails, unit.get()); }, kKRTMsgNTPUnitDetails, 1},
      {"port_states_ms", [&] { service.SendFrame(kKRTMsgRequestPortStateCounts, IdPayload(6)); },
       kKRTMsgPortStateCounts, 1},
      {"all_groups_ms", [&] { service.SendFrame(kKRTMsgRequestAllUnitGroups); }, kKRTMsgUnitGroup, count},
  };

  for (auto _ : state) {
    int answered = 0;
    double spent = 0;
    for (const auto& request : requests) {
      const double took =
          MillisecondsUntilRead(service, request.answer, request.frames, milliseconds(60000), request.ask);
      answered += took >= 0;
      spent += std::max(took, 0.0) / 1000;
      state.counters[request.counter] = took;
    }
    state.SetIterationTime(spent);
    state.counters["groups"] = count;
    state.counters["answered"] = answered;
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
  }
  state.SetLabel("targets: answered 5 (of 5), page_kept 1");
}
BENCHMARK(BM_RequestsOfASlowReader)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// ---- a logout or the close during a Stop All

// The count the program's messages give on their lines that hold `words`:
// " did not reach the service." ("7 commands did not reach the service."),
// " reached the service" (those its system took that it did not show it
// read).
uint32_t SaidIn(const std::vector<wxString>& messages, const wxString& words) {
  uint32_t said = 0;
  for (const wxString& message : messages) {
    for (const wxString& line : wxSplit(message, '\n')) {
      unsigned long count = 0;
      if (line.Contains(words) && line.BeforeFirst(' ').ToULong(&count)) said += uint32_t(count);
    }
  }
  return said;
}

enum class Ending { kLogout, kClose, kCloseUnread };

void EndDuringStopAll(benchmark::State& state, Ending ending) {
  const uint32_t count = GroupCount(20000);
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, true), CountingServiceOptions());
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  if (!AwaitEnabled(page, kBtnStopAllGroups)) return state.SkipWithError("Stop All was never enabled");
  service.SetSlowReading(std::chrono::microseconds(500), {kKRTMsgStopUnitGroup});
  if (ending == Ending::kCloseUnread) {
    service.SetReading(false);
    service.SendFrames({});  // its polls from now on leave the data unread
  }

  for (auto _ : state) {
    Answers answers;
    ClickTool(page, kBtnStopAllGroups);
    PumpEvents(1000);
    const Clock::time_point ended = Clock::now();
    // What the service had read when the connection ended: its count then.
    size_t readAtTheEnd = 0;
    double closeSeconds = -1;
    if (ending == Ending::kLogout) {
      ClickTool(page, kBtnDisconnect);
      PumpUntil([&] { return !scene.connection->IsThreadRunning(); }, 120000);
      readAtTheEnd = service.CountFrames(kKRTMsgStopUnitGroup);
      PumpUntil([&] { return service.OpenConnections() == 0; }, 120000);
      PumpEvents(1500);  // the row tells of the ending on a tick
    } else {
      scene.window->Close();
      readAtTheEnd = service.CountFrames(kKRTMsgStopUnitGroup);
      PumpUntil([&] { return !scene.alive; }, 30000);
      if (!scene.alive) closeSeconds = SecondsSince(ended);
    }
    state.SetIterationTime(SecondsSince(ended));
    if (ending == Ending::kCloseUnread) service.SetReading(true);
    AwaitServiceDone(service, kKRTMsgStopUnitGroup, milliseconds(120000));
    const uint32_t delivered = uint32_t(service.CountFrames(kKRTMsgStopUnitGroup));
    const uint32_t said = SaidIn(answers.messages, " did not reach the service.");
    const uint32_t saidUnread = SaidIn(answers.messages, " reached the service");
    state.counters["given"] = count;
    state.counters["delivered"] = delivered;
    state.counters["said"] = said;
    state.counters["said_unread"] = saidUnread;
    state.counters["accounted"] = delivered + said;
    state.counters["unread_told"] = said + saidUnread;
    state.counters["unread_at_the_end"] = double(count - readAtTheEnd);
    if (ending != Ending::kLogout) state.counters["close_s"] = closeSeconds;
  }
  state.SetLabel(ending == Ending::kLogout
                     ? "targets: accounted = given, unread_told >= unread_at_the_end"
                     : "targets: accounted = given, unread_told >= unread_at_the_end, close_s <= 5");
}

void BM_LogoutDuringStopAll(benchmark::State& state) { EndDuringStopAll(state, Ending::kLogout); }
void BM_CloseDuringStopAll(benchmark::State& state) { EndDuringStopAll(state, Ending::kClose); }
void BM_CloseWhileTheServiceReadsNothing(benchmark::State& state) { EndDuringStopAll(state, Ending::kCloseUnread); }
BENCHMARK(BM_LogoutDuringStopAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_CloseDuringStopAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_CloseWhileTheServiceReadsNothing)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace busy_service_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
