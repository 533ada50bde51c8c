// A service that reads slowly, as one busy with what it was sent does: the
// test service takes 1.5 ms over each stop it reads and reads nothing
// meanwhile (it works through what one read brought, at most 64 KiB, before
// it reads again), while its daemon record and its answers to what it has
// handled go on leaving. Run in the program's own main window in one
// process, logged in to it over loopback, its page shown: a separate
// program's tool buttons cannot be pressed from outside, and what the user
// pays is the page and the login kept and every command delivered.
//
// Stop All of 20,000 running one-unit groups, the question answered Yes,
// each figure with its target:
//   stops_delivered  stops the service handled                 20,000 (all)
//   running_left     groups the service still runs             0
//   page_kept        the login never ended and the page is      1
//                    still there, a second after the last stop
//   ended_s          from the Yes until the service found its   -1 (never)
//                    connection ended
//   stop_s           from the Yes until the service handled     none (its own
//                    the last stop that came (-1: none)         work is 30 s)
// A saved file of 20,000 other one-unit groups opened over the 20,000
// running ones, through the real file chooser and question (each old group
// stopped and deleted, then the file's sent):
//   groups_loaded    the file's groups the service holds        20,000 (all)
//   old_left         groups from before that it still holds     0
//   page_kept, ended_s  as above                                1, -1
//   load_s           from the Yes until the service got the     none
//                    last of the file's groups that came (-1: none)
// The same 20,000 groups saved to a file and opened over themselves (the
// same ids), on a service that takes 0.5 or 10 ms over each command it
// reads (each stop, delete and group sent), its statistics answered
// meanwhile as a service's are; and 5,000 groups so on a service that
// reads at once:
//   page_groups      the groups on the page at the end            all
//   old_figures      of them, groups whose statistics are the     0
//                    old groups' (a counting time of a group that
//                    ran; the file's groups never ran)
//   said_waiting     the page said what it waited for            1 (a slow
//                                                                  service)
//   held_ms          the event loop's longest hold meanwhile      <= 250
//   stats_per_s_max  statistics requests the service read in     <= 1,000 (a
//                    each whole second from the click until the    second's
//                    end, the most of them (stats_per_s_max_       allowance)
//                    sliding: of any second that starts at a
//                    tenth's sample, without a target)
//   groups_loaded, page_kept, ended_s as above
//   load_s           as above                                     <= 6 on the
//                                                                  service that
//                                                                  reads at once
// What the service had read when it found the connection ended it never
// handles: stops_delivered counts the stops it handled. Every wait is
// bounded; a login that ends stops the run there.
// KRT_BENCH_SHORT=1 makes it a check that it works: at most 300 groups.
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
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitCountLimit.h"
#include "panel/GroupFileActions.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/GroupPageControls.h"
#include "support/PumpEvents.h"

namespace slow_service_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::chrono::microseconds kPerStop{1500};

uint32_t GroupCount(uint32_t full = 20000) { return BenchShortMode() ? std::min(full, 300u) : full; }

// The service's own work on `count` stops, three times over, and a minute.
milliseconds WaitLimit(uint32_t count) {
  return std::chrono::duration_cast<milliseconds>(3 * count * kPerStop) + milliseconds(60000);
}

// What the service got after the Yes: seconds until the last frame of a
// kind came and until its connection ended; -1 for none.
struct Followed {
  double lastSeconds = -1;
  double endedSeconds = -1;
};

// Runs the window (sleeping between its events, so that the program and
// the service have the two cores) until the service has handled `wanted`
// frames of `type`, its connection ended or `limit` passed; the times to
// the window's 10 ms.
Followed FollowFrames(FakeService& service, uint16_t type, size_t wanted, Clock::time_point yes, milliseconds limit) {
  Followed followed;
  size_t seen = service.CountFrames(type);
  const auto since = [yes] { return std::chrono::duration<double>(Clock::now() - yes).count(); };
  PumpUntil(
      [&] {
        const size_t count = service.CountFrames(type);
        if (count != seen) followed.lastSeconds = since();
        seen = count;
        if (service.OpenConnections() == 0) followed.endedSeconds = since();
        return count >= wanted || followed.endedSeconds >= 0;
      },
      int(limit.count()));
  return followed;
}

struct HeldGroups {
  size_t running = 0;
  size_t below = 0;  // with an id below the given one
  size_t from = 0;   // the others
};

HeldGroups CountHeld(const FakeService& service, uint32_t firstNew) {
  HeldGroups held;
  KRTDaemon* model = service.Model();
  KRTLock hold(model);
  for (size_t i = 0, n = model->GetUnitGroupCount(); i < n; ++i) {
    const KRTUnitGroup* group = model->GetUnitGroup(i);
    if (group->IsRunning()) ++held.running;
    ++(group->GetId() < firstNew ? held.below : held.from);
  }
  return held;
}

// The page's Stop All enabled: its pass over the groups has seen them run.
bool AwaitStopAll(KRTRCDaemonConfigPanel* page) {
  return PumpUntil([page] { return ToolButtonOf(page, kBtnStopAllGroups)->IsButtonEnabled(); }, 30000);
}

void BM_StopAllOnASlowReader(benchmark::State& state) {
  const uint32_t count = GroupCount();
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, true), CountingServiceOptions());
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  if (!AwaitStopAll(page)) return state.SkipWithError("Stop All was never enabled");
  service.SetSlowReading(kPerStop, {kKRTMsgStopUnitGroup});

  for (auto _ : state) {
    Answers answers;
    ClickTool(page, kBtnStopAllGroups);
    if (answers.questions != 1) return state.SkipWithError("Stop All asked nothing");
    const Followed followed = FollowFrames(service, kKRTMsgStopUnitGroup, count, answers.answered, WaitLimit(count));
    PumpEvents(1000);  // the answers' last ticks; a drop shows by now
    state.SetIterationTime(std::max(followed.lastSeconds, 0.0));
    state.counters["groups"] = count;
    state.counters["stops_delivered"] = double(service.CountFrames(kKRTMsgStopUnitGroup));
    state.counters["running_left"] = double(CountHeld(service, 0).running);
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
    state.counters["stop_s"] = followed.lastSeconds;
    state.counters["ended_s"] = followed.endedSeconds;
  }
  state.SetLabel("targets: stops_delivered = groups, running_left 0, page_kept 1, ended_s -1");
}
BENCHMARK(BM_StopAllOnASlowReader)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_OpenFileOnASlowReader(benchmark::State& state) {
  const uint32_t count = GroupCount();
  const uint32_t firstNew = count + 1;
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, true), CountingServiceOptions());
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  const std::string path = std::string(getenv("HOME")) + "/slow.krt";
  {
    std::vector<KRTRef<KRTUnitGroup>> groups;
    for (KRTUnitGroup* group : NewOneUnitGroups(firstNew, count, false))
      groups.push_back(KRTRef<KRTUnitGroup>::Adopt(group));
    if (!SaveGroupConfiguration(path, groups, UnitCountLimit(*service.Model())).ok)
      return state.SkipWithError("no file");
  }
  service.SetSlowReading(kPerStop, {kKRTMsgStopUnitGroup});

  for (auto _ : state) {
    Answers answers(path);
    ClickTool(page, kBtnOpenConfiguration);
    if (answers.questions != 1) return state.SkipWithError("the file's groups were not asked about");
    const Followed followed = FollowFrames(service, kKRTMsgUnitGroup, count, answers.answered, WaitLimit(count));
    PumpEvents(1000);
    state.SetIterationTime(std::max(followed.lastSeconds, 0.0));
    const HeldGroups held = CountHeld(service, firstNew);
    state.counters["groups"] = count;
    state.counters["stops_delivered"] = double(service.CountFrames(kKRTMsgStopUnitGroup));
    state.counters["groups_loaded"] = double(held.from);
    state.counters["old_left"] = double(held.below);
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
    state.counters["load_s"] = followed.lastSeconds;
    state.counters["ended_s"] = followed.endedSeconds;
  }
  state.SetLabel("targets: groups_loaded = groups, old_left 0, page_kept 1, ended_s -1");
}
BENCHMARK(BM_OpenFileOnASlowReader)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The page's groups: how many, and how many show a counting time, which
// only the old, running groups had.
struct PageGroups {
  size_t groups = 0;
  size_t oldFigures = 0;
};

PageGroups CountOnThePage(KRTRCDaemonConfigPanel* page) {
  PageGroups counted;
  KRTDaemon* model = page->GetConnection()->GetDaemon();
  KRTLock hold(model);
  counted.groups = model->GetUnitGroupCount();
  for (size_t i = 0; i < counted.groups; ++i)
    counted.oldFigures += model->GetUnitGroup(i)->GetStats()->GetElapsed() > 0;
  return counted;
}

void BM_OpenSavedFileOnASlowService(benchmark::State& state) {
  const std::chrono::microseconds perCommand(state.range(0));
  const uint32_t count = GroupCount(uint32_t(state.range(1)));
  SetPanelWindowProvider(nullptr);
  LoggedInPage scene(NewOneUnitGroups(1, count, true), CountingServiceOptions());
  FakeService& service = scene.service;
  KRTRCDaemonConfigPanel* page = scene.Page();
  if (page == nullptr) return state.SkipWithError("the service's page was not shown with its rows");
  const std::string path = std::string(getenv("HOME")) + "/same.krt";
  {
    std::vector<KRTRef<KRTUnitGroup>> groups;
    for (KRTUnitGroup* group : NewOneUnitGroups(1, count, false)) groups.push_back(KRTRef<KRTUnitGroup>::Adopt(group));
    if (!SaveGroupConfiguration(path, groups, UnitCountLimit(*service.Model())).ok)
      return state.SkipWithError("no file");
  }
  // The old groups ran: their statistics have a counting time by now.
  if (!PumpUntil([&] { return CountOnThePage(page).oldFigures == count; }, 30000))
    return state.SkipWithError("the old groups' statistics never came");
  service.SetSlowReading(perCommand, {kKRTMsgStopUnitGroup, kKRTMsgDeleteUnitGroup, kKRTMsgUnitGroup});
  const milliseconds limit = std::chrono::duration_cast<milliseconds>(3 * count * perCommand) + milliseconds(120000);

  for (auto _ : state) {
    Answers answers(path);
    LoopWatch watch;
    CountSamples statistics([&service] { return service.CountFrames(kKRTMsgRequestStatistics); });
    ClickTool(page, kBtnOpenConfiguration);
    if (answers.questions != 1) return state.SkipWithError("the file's groups were not asked about");
    watch.Forget();
    bool saidWaiting = false;
    Followed followed;
    {
      const Clock::time_point yes = answers.answered;
      size_t seen = 0;
      PumpUntil(
          [&] {
            saidWaiting = saidWaiting || (scene.Page() && !NoticeOf(page).empty());
            const size_t handled = service.CountFrames(kKRTMsgUnitGroup);
            if (handled != seen) followed.lastSeconds = std::chrono::duration<double>(Clock::now() - yes).count();
            seen = handled;
            if (service.OpenConnections() == 0)
              followed.endedSeconds = std::chrono::duration<double>(Clock::now() - yes).count();
            return handled >= count || followed.endedSeconds >= 0;
          },
          int(limit.count()));
    }
    // The file's groups on the page (the service answers none of them:
    // the page put them there) and their first statistics.
    if (scene.Page()) PumpUntil([&] { return CountOnThePage(page).groups == count; }, 30000);
    PumpEvents(3000);
    statistics.Stop();
    const double held = watch.WorstMilliseconds();
    state.SetIterationTime(std::max(followed.lastSeconds, 0.0));
    const HeldGroups heldByService = CountHeld(service, 1);
    const PageGroups onPage = scene.Page() ? CountOnThePage(page) : PageGroups();
    state.counters["groups"] = count;
    state.counters["per_command_ms"] = double(perCommand.count()) / 1000;
    state.counters["page_groups"] = double(onPage.groups);
    state.counters["old_figures"] = double(onPage.oldFigures);
    state.counters["said_waiting"] = saidWaiting ? 1 : 0;
    state.counters["held_ms"] = held;
    const std::vector<double> perSecond = statistics.PerWholeSecond();
    state.counters["stats_per_s_max"] = perSecond.empty() ? -1 : *std::max_element(perSecond.begin(), perSecond.end());
    state.counters["stats_per_s_max_sliding"] = statistics.MostInAnySecond();
    state.counters["groups_loaded"] = double(heldByService.from);
    state.counters["page_kept"] = scene.PageKept() ? 1 : 0;
    state.counters["load_s"] = followed.lastSeconds;
    state.counters["ended_s"] = followed.endedSeconds;
  }
  // A service that reads at once may answer every delete between two
  // ticks: the page has nothing to say then.
  const bool slow = perCommand.count() > 0;
  state.SetLabel(std::string("targets: page_groups = groups, old_figures 0, ") + (slow ? "said_waiting 1, " : "") +
                 "held_ms <= 250, stats_per_s_max <= 1000, groups_loaded = groups, page_kept 1, ended_s -1" +
                 (slow ? "" : ", load_s <= 6"));
}
// {microseconds over each command, groups}
BENCHMARK(BM_OpenSavedFileOnASlowService)
    ->Args({500, 20000})
    ->Args({10000, 20000})
    ->Args({0, 5000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace slow_service_bench

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
