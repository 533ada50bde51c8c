// The Overall Summary's figures under steady traffic, as its window computes
// them, with the link over loopback: a test service of 16, 1,000 or 5,000
// running groups whose counters grow at fixed rates, the page's
// once-a-second requests (which the connection asks in turn, the answers
// spread over the second; past 1,000 groups each group is asked less often
// than once a second), and the window's sums on every 250 ms tick (past
// 1,024 groups by a pass on a thread of its own, as the window sums them).
// One window is open from the login on; once every group has answered,
// another is opened every few seconds and its first redraw read; later the
// service resets its counters, as another controller may ask it to.
// Figures, with targets, each against what the service's own answers give
// at the moment of the redraw, taken as the summary's arithmetic takes them
// (the summed totals over the longest counting time; the last second, the
// running groups' rates):
//   avg_off_pct          the largest distance of "Sent (Ø)" or "Recv (Ø)"     <= 1, and
//                        at 10 s of runtime and later                         <= 0.1 at 1,000
//                                                                             and 5,000 groups
//   avg_step_pct         the largest change of either between two redraws    <= 1
//                        then, per cent
//   delta_off_pct        the same of "Sent (∆)" and "Recv (∆)" once every     as avg_off_pct
//                        group has answered
//   delta_step_pct       the largest change of ∆ between two redraws then    <= 1
//   login_delta_off_pct  the largest distance of ∆ from the second redraw    <= 1
//                        of the window open from the login on (its first
//                        waits for every group's first answer)
//   opened_off_pct       the largest distance of ∆ or Ø at the first redraw  <= 1
//                        of a window opened on the running service
//   reset_off_pct        the largest distance of ∆ or Ø from 10 s after the   <= 1
//                        reset on
// and, without a target: reset_first_off_pct, the same in the first 10 s
// after the reset, where a group's first answer may count a few packets in
// a few milliseconds; sums_avg_off_pct, the distance of the groups' totals
// summed as they stand, each of its own answer's moment, over the longest
// counting time, at the redraws of avg_off_pct; truth_traffic_off_pct, the
// distance of that arithmetic's own average from the traffic (the groups'
// rates summed), as the groups began to count a little apart.
// KRT_BENCH_SHORT=1 makes it a check that it works: at most 1,100 groups,
// the reset 2 s after every group has answered, 2 s before the end.
//
// BM_SummaryWithGroupsStoppedBeforeTheLogin and BM_SummaryWhileGroupsChange:
// groups stopped by another controller before the login (8 of 16), and
// groups stopped (by the program), started again and added (by another
// controller) while the program watches (8 to 16, 100 to 5,000). At every
// redraw of a window open from the login on and every second of the page's
// statistics area, from the second after each change on, the figures
// against what the service's own answers give at that moment, as above,
// per cent:
//   <phase>_avg_off_pct    "Sent (Ø)" and "Recv (Ø)"                     <= 1
//   <phase>_delta_off_pct  "Sent (∆)" and "Recv (∆)"                     <= 1
//   <phase>_page_off_pct   the page's NTP "Requests sent:" and           <= 1
//                          "Responses received:", per second
// where the phase is stopped, started or added; steady_*, the 8 s before
// the first change from 10 s of runtime on, <= 0.1. KRT_BENCH_SHORT=1: the
// phases 3 s (2 s before and after the stop before the login), 1,100
// groups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "common/BackgroundPass.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/PacketRates.h"
#include "model/ServiceGroups.h"
#include "panel/SummarizedStatistics.h"
#include "support/ControllerHome.h"
#include "support/WaitUntil.h"
#include "views/SummaryFigures.h"

namespace summary_steadiness_bench {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kSentPerGroup = 255;
constexpr uint64_t kReceivedPerGroup = 650;
constexpr uint64_t kSteadyFromUs = 10000000;  // Ø's target holds from 10 s of runtime on

KRTUnitGroup* RunningGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00100000u + (id << 4), uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 4)));
  auto* group = new KRTUnitGroup(id, "bench", 1, mac.get(), ip.get());
  group->SetRunning(true);
  return group;
}

double PercentOff(double value, double from) { return from == 0 ? 0 : std::fabs(value - from) * 100 / from; }

// A summary window of the service's groups: its figures and, for a service
// of many groups, its pass, as the window holds them.
class SummaryWindow {
 public:
  // The figures drawn on this tick, if any.
  std::optional<SummaryTexts> Tick(KRTRef<KRTDaemon> daemon) {
    std::optional<SummaryTotals> totals;
    if (daemon->GetUnitGroupCount() <= kGroupsPassedOnTheTick) {
      totals = SumServiceStatistics(*daemon);
    } else {
      pass.Request([daemon] { return SumGroupStatistics(ShareUnitGroups(*daemon)); });
      totals = pass.Latest();
    }
    if (!totals) return std::nullopt;
    runtimeUs = totals->runtimeUs;
    return figures.Update(*totals);
  }
  uint64_t RuntimeUs() const { return runtimeUs; }

 private:
  SummaryFigures figures;
  BackgroundPass<SummaryTotals> pass;
  uint64_t runtimeUs = 0;
};

// One redraw's four figures per second.
struct Drawn {
  double sentLast, sentAverage, receivedLast, receivedAverage;
  uint64_t runtimeUs;
};

Drawn Read(const SummaryTexts& texts, uint64_t runtimeUs) {
  return {std::stod(texts[kSummarySentLastSecond]), std::stod(texts[kSummarySentAverage]),
          std::stod(texts[kSummaryReceivedLastSecond]), std::stod(texts[kSummaryReceivedAverage]), runtimeUs};
}

// What the service's own answers would give now, taken as the summary's
// arithmetic takes them at one moment: each group's counters at the fixed
// rates over its counting time now (a running group's up to now, a stopped
// group's as the service stamped it last), summed, over the longest
// counting time; and the last second, the running groups' rates.
struct ServiceTruth {
  double sentAverage = 0, receivedAverage = 0, sentLast = 0, receivedLast = 0;
};
ServiceTruth TruthOfTheService(const KRTDaemon& service) {
  auto timing = KRTRef<KRTStats>::Adopt(new KRTStats);
  uint64_t longest = 0;
  double sent = 0, received = 0, running = 0;
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(service)) {
    KRTLock hold(group.get());
    timing->CopyFrom(*group->GetStats());
    if (group->IsRunning()) {
      timing->SetTimes(true, 0, 0);  // as an answer now would stamp it
      ++running;
    }
    const uint64_t elapsed = timing->GetElapsed();
    longest = std::max(longest, elapsed);
    sent += double(kSentPerGroup * elapsed / 1000000);
    received += double(kReceivedPerGroup * elapsed / 1000000);
  }
  if (longest == 0) return {};
  return {sent * 1e6 / double(longest), received * 1e6 / double(longest), double(kSentPerGroup) * running,
          double(kReceivedPerGroup) * running};
}

// The summed totals as the groups hold them over the longest counting time,
// though each group's total is of its own answer's moment.
double SumsAverageSent(const KRTDaemon& daemon) {
  uint64_t sent = 0, elapsed = 0;
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(daemon)) {
    KRTLock hold(group.get());
    sent += PacketsSent(*group->GetStats(), *group->GetNTPStats(), *group->GetPTPStats());
    elapsed = std::max(elapsed, group->GetStats()->GetElapsed());
  }
  return elapsed == 0 ? 0 : double(sent) * 1e6 / double(elapsed);
}

bool EveryGroupAnswered(const KRTDaemon& daemon) {
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(daemon))
    if (group->GetPacketFigures().perSecond.sent == 0) return false;
  return true;
}

// The service's own reset of every group's counters, as another controller
// asks for it.
void ResetOnTheService(const KRTDaemon& service) {
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(service)) {
    KRTLock hold(group.get());
    for (KRTStats* stats : group->GetAllStats()) stats->Reset();
  }
}

struct Figures {
  double avgOff = 0, avgStep = 0, deltaOff = 0, deltaStep = 0, loginDeltaOff = 0, openedOff = 0, resetOff = 0,
         resetFirstOff = 0, sumsAvgOff = 0, truthTrafficOff = 0;
  size_t redraws = 0, opened = 0;
};

class Run {
 public:
  Run(KRTRef<KRTDaemon> model, const KRTDaemon& service, uint32_t groups)
      : model(std::move(model)),
        service(service),
        sentRate(double(kSentPerGroup) * groups),
        receivedRate(double(kReceivedPerGroup) * groups) {}

  // Ticks until `resetAfter` past the windows' readiness, resets the
  // service's counters, and ticks `afterReset` more.
  bool Measure(Clock::duration resetAfter, Clock::duration afterReset) {
    const auto giveUp = Clock::now() + 120s;
    // Ready a second after every group has answered: by then each has had
    // its answers over a counting time that its whole packets measure.
    std::optional<Clock::time_point> answered, ready, reset;
    auto nextOpening = Clock::now();
    for (auto tick = Clock::now(); !reset || Clock::now() < *reset + afterReset; tick += 250ms) {
      if (Clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::max(Clock::duration(0), tick - Clock::now()));
      if (!answered && EveryGroupAnswered(*model)) answered = Clock::now();
      if (!ready && answered && Clock::now() >= *answered + 1s) ready = nextOpening = Clock::now();
      if (ready && !reset && Clock::now() > *ready + resetAfter) {
        ResetOnTheService(service);
        reset = Clock::now();
      }
      if (auto texts = fromLogin.Tick(model)) Redrawn(Read(*texts, fromLogin.RuntimeUs()), ready.has_value(), reset);
      TickOpened(ready.has_value() && !reset, nextOpening);
    }
    return true;
  }

  Figures result;

 private:
  void Redrawn(const Drawn& now, bool everyGroupAnswered, const std::optional<Clock::time_point>& reset) {
    ++result.redraws;
    const ServiceTruth truth = TruthOfTheService(service);
    const double avgOff = std::max(PercentOff(now.sentAverage, truth.sentAverage),
                                   PercentOff(now.receivedAverage, truth.receivedAverage));
    const double deltaOff =
        std::max(PercentOff(now.sentLast, truth.sentLast), PercentOff(now.receivedLast, truth.receivedLast));
    if (result.redraws >= 2 && !reset) result.loginDeltaOff = std::max(result.loginDeltaOff, deltaOff);
    if (reset) {
      double& off = Clock::now() >= *reset + 10s ? result.resetOff : result.resetFirstOff;
      off = std::max({off, avgOff, deltaOff});
      return;
    }
    if (now.runtimeUs >= kSteadyFromUs) {
      result.avgOff = std::max(result.avgOff, avgOff);
      result.sumsAvgOff = std::max(result.sumsAvgOff, PercentOff(SumsAverageSent(*model), truth.sentAverage));
      result.truthTrafficOff = std::max(result.truthTrafficOff, PercentOff(truth.sentAverage, sentRate));
      if (last && last->runtimeUs >= kSteadyFromUs)
        result.avgStep = std::max({result.avgStep, PercentOff(now.sentAverage, last->sentAverage),
                                   PercentOff(now.receivedAverage, last->receivedAverage)});
    }
    if (everyGroupAnswered) {
      result.deltaOff = std::max(result.deltaOff, deltaOff);
      if (last && lastEveryGroupAnswered)
        result.deltaStep = std::max({result.deltaStep, PercentOff(now.sentLast, last->sentLast),
                                     PercentOff(now.receivedLast, last->receivedLast)});
    }
    last = now;
    lastEveryGroupAnswered = everyGroupAnswered;
  }

  // A window opened every few seconds on the running service, read at its
  // first redraw; one whose first sums were taken before the service's
  // reset is not read against the service after it.
  void TickOpened(bool open, Clock::time_point& nextOpening) {
    if (!open) opened.reset();
    if (!opened && open && Clock::now() >= nextOpening) {
      opened = std::make_unique<SummaryWindow>();
      nextOpening = Clock::now() + 3s;
    }
    if (!opened) return;
    if (auto texts = opened->Tick(model)) {
      const Drawn first = Read(*texts, opened->RuntimeUs());
      const ServiceTruth truth = TruthOfTheService(service);
      result.openedOff = std::max({result.openedOff, PercentOff(first.sentLast, truth.sentLast),
                                   PercentOff(first.receivedLast, truth.receivedLast),
                                   PercentOff(first.sentAverage, truth.sentAverage),
                                   PercentOff(first.receivedAverage, truth.receivedAverage)});
      ++result.opened;
      opened.reset();
    }
  }

  KRTRef<KRTDaemon> model;
  const KRTDaemon& service;
  const double sentRate, receivedRate;
  SummaryWindow fromLogin;
  std::unique_ptr<SummaryWindow> opened;
  std::optional<Drawn> last;
  bool lastEveryGroupAnswered = false;
};

// A test service of running groups whose counters grow at the fixed rates,
// and a connection logged in to it with every group downloaded; `failed`
// says what did not work.
struct SteadyService {
  // `beforeLogin` runs on the started service before the program logs in.
  explicit SteadyService(uint32_t groups, const std::function<void(FakeService&)>& beforeLogin = nullptr)
      : service(Options()) {
    for (uint32_t id = 1; id <= groups; ++id) service.Model()->AddUnitGroup(RunningGroup(id));
    service.SetFixedRates(kSentPerGroup, kReceivedPerGroup);
    if (!service.Start()) {
      failed = "test service did not start";
      return;
    }
    if (beforeLogin) beforeLogin(service);
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny));
    connection = KRTRef<KRTRemoteConnection>::Adopt(
        new KRTRemoteConnection(AnnouncedDaemon(0).get(), address.get(), nullptr, 0));
    if (connection->Connect(0, service.TcpPort()) != 1) {
      failed = "login failed";
      return;
    }
    model = KRTRef<KRTDaemon>::Share(connection->GetDaemon());
    if (!WaitUntil([&] { return model->GetUnitGroupCount() == groups; }, 30000ms)) failed = "download incomplete";
  }
  ~SteadyService() {
    if (connection) connection->Disconnect(true);
  }
  SteadyService(const SteadyService&) = delete;
  SteadyService& operator=(const SteadyService&) = delete;

  static FakeServiceOptions Options() {
    FakeServiceOptions options;
    options.keepFrames = false;  // millions of frames are only counted
    return options;
  }

  FakeService service;
  KRTRef<KRTRemoteConnection> connection;
  KRTRef<KRTDaemon> model;
  const char* failed = nullptr;
};

// The page's statistics requests for every group, once a second, on a
// thread of their own while it lives.
class PageRequests {
 public:
  PageRequests(KRTRemoteConnection& connection, KRTRef<KRTDaemon> model)
      : thread([this, &connection, model] {
          while (asking) {
            connection.QueueStatisticsRequests(ShareUnitGroups(*model));
            std::this_thread::sleep_for(1s);
          }
        }) {}
  ~PageRequests() {
    asking = false;
    thread.join();
  }
  PageRequests(const PageRequests&) = delete;
  PageRequests& operator=(const PageRequests&) = delete;

 private:
  std::atomic<bool> asking{true};
  std::thread thread;
};

void BM_SummaryOfSteadyTraffic(benchmark::State& state) {
  // The short run still passes over more groups than a tick sums.
  const uint32_t groups = BenchShortMode() ? std::min(1100u, uint32_t(state.range(0))) : uint32_t(state.range(0));
  const auto resetAfter = BenchShortMode() ? 2s : 25s;
  const auto afterReset = BenchShortMode() ? 2s : 14s;
  SteadyService steady(groups);
  if (steady.failed) return state.SkipWithError(steady.failed);
  FakeService& service = steady.service;
  KRTRef<KRTDaemon> model = steady.model;

  Figures figures;
  for (auto _ : state) {
    bool measured;
    Run run(model, *service.Model(), groups);
    {
      PageRequests page(*steady.connection, model);
      measured = run.Measure(resetAfter, afterReset);
    }
    if (!measured) return state.SkipWithError("the groups did not all answer");
    if (run.result.opened == 0) return state.SkipWithError("no window opened on the running service");
    figures = run.result;
  }
  state.counters["groups"] = groups;
  state.counters["redraws"] = double(figures.redraws);
  state.counters["opened"] = double(figures.opened);
  state.counters["avg_off_pct"] = figures.avgOff;
  state.counters["avg_step_pct"] = figures.avgStep;
  state.counters["delta_off_pct"] = figures.deltaOff;
  state.counters["delta_step_pct"] = figures.deltaStep;
  state.counters["login_delta_off_pct"] = figures.loginDeltaOff;
  state.counters["opened_off_pct"] = figures.openedOff;
  state.counters["reset_off_pct"] = figures.resetOff;
  state.counters["reset_first_off_pct"] = figures.resetFirstOff;
  state.counters["sums_avg_off_pct"] = figures.sumsAvgOff;
  state.counters["truth_traffic_off_pct"] = figures.truthTrafficOff;
  state.SetLabel(std::string("target: avg_off_pct, avg_step_pct, delta_off_pct, delta_step_pct, login_delta_off_pct, "
                             "opened_off_pct, reset_off_pct <= 1") +
                 (groups >= 1000 ? "; avg_off_pct, delta_off_pct <= 0.1" : ""));
}
// The short run (a check that it works) passes once over more groups than a
// tick sums; the figures come from all three.
BENCHMARK(BM_SummaryOfSteadyTraffic)
    ->Apply([](benchmark::internal::Benchmark* run) {
      if (BenchShortMode())
        run->Arg(5000);
      else
        run->Arg(16)->Arg(1000)->Arg(5000);
    })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A group stopped on the service, as another controller stops it: its
// counters and counting time stamped up to the stop.
void StopOnTheService(KRTUnitGroup& group) {
  KRTLock hold(&group);
  group.GetStats()->SetTimes(true, 0, 0);
  const uint64_t elapsed = group.GetStats()->GetElapsed();
  group.GetNTPStats()->SetRequestsSent(kSentPerGroup * elapsed / 1000000);
  group.GetNTPStats()->SetResponsesReceived(kReceivedPerGroup * elapsed / 1000000);
  group.SetRunning(false);
}

// A group started again on the service, as another controller starts it:
// the service resets its statistics, and tells the program.
void StartOnTheService(FakeService& service, KRTUnitGroup& group) {
  {
    KRTLock hold(&group);
    for (KRTStats* stats : group.GetAllStats()) stats->Reset();
    group.SetRunning(true);
  }
  service.Send(kKRTMsgStartUnitGroup, &group);
}

// The NTP rows "Requests sent:" and "Responses received:" of the page's
// statistics area over every group, per second.
std::pair<double, double> PageRates(const KRTDaemon& daemon) {
  StatisticsSummer summer;
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(daemon)) summer.AddGroup(*group);
  const std::vector<std::string> texts = summer.ValueTexts();
  const auto rate = [&](const char* label) {
    for (int i = 0; i < kSummaryValueCount; ++i) {
      if (kSummaryRows[i].source != SummarySource::kNTP || std::string(kSummaryRows[i].label) != label) continue;
      const std::string& text = texts[size_t(i)];  // "count (rate/sec)" or "count (percent%)"
      return std::stod(text.substr(text.find('(') + 1));
    }
    return 0.0;
  };
  const double sent = rate("Requests sent:");
  // Shown as a share of the requests: back to a rate.
  return {sent, sent * rate("Responses received:") / 100};
}

// The largest distances from the truth, per cent, of the window's Ø and ∆
// at its redraws and of the page's per-second figures once a second.
struct Distances {
  double average = 0, lastSecond = 0, page = 0;
  size_t redraws = 0, seconds = 0;
};

// A window open from the login on and the page, ticked every 250 ms on the
// wall clock; what they show is read against the service's truth where the
// caller says it counts, into the caller's distances.
class Watch {
 public:
  Watch(const SteadyService& steady, Clock::time_point start) : steady(steady), nextSecond(start + 1s) {}

  void Tick(Distances* counts) {
    const std::optional<SummaryTexts> texts = window.Tick(steady.model);
    const bool second = Clock::now() >= nextSecond;
    if (second) nextSecond += 1s;
    if (!counts || (!texts && !second)) return;
    const ServiceTruth truth = TruthOfTheService(*steady.service.Model());
    if (texts) {
      const Drawn drawn = Read(*texts, window.RuntimeUs());
      ++counts->redraws;
      counts->average = std::max({counts->average, PercentOff(drawn.sentAverage, truth.sentAverage),
                                  PercentOff(drawn.receivedAverage, truth.receivedAverage)});
      counts->lastSecond = std::max({counts->lastSecond, PercentOff(drawn.sentLast, truth.sentLast),
                                     PercentOff(drawn.receivedLast, truth.receivedLast)});
    }
    if (second) {
      ++counts->seconds;
      const std::pair<double, double> rates = PageRates(*steady.model);
      counts->page = std::max(
          {counts->page, PercentOff(rates.first, truth.sentAverage), PercentOff(rates.second, truth.receivedAverage)});
    }
  }

  uint64_t RuntimeUs() const { return window.RuntimeUs(); }

 private:
  const SteadyService& steady;
  SummaryWindow window;
  Clock::time_point nextSecond;
};

void Report(benchmark::State& state, const char* name, const Distances& distances) {
  state.counters[std::string(name) + "_avg_off_pct"] = distances.average;
  state.counters[std::string(name) + "_delta_off_pct"] = distances.lastSecond;
  state.counters[std::string(name) + "_page_off_pct"] = distances.page;
  state.counters[std::string(name) + "_redraws"] = double(distances.redraws);
}

// BM_SummaryWithGroupsStoppedBeforeTheLogin: 16 groups, of which another
// controller stopped 8 at 10 s; the program logs in at 20 s and watches for
// 20 s, from the second after the login on.
void BM_SummaryWithGroupsStoppedBeforeTheLogin(benchmark::State& state) {
  const auto stopAfter = BenchShortMode() ? 2s : 10s;
  const auto watchFor = BenchShortMode() ? 4s : 20s;
  SteadyService steady(16, [&](FakeService& service) {
    std::this_thread::sleep_for(stopAfter);
    std::vector<KRTRef<KRTUnitGroup>> all = ShareUnitGroups(*service.Model());
    for (size_t i = all.size() / 2; i < all.size(); ++i) StopOnTheService(*all[i]);
    std::this_thread::sleep_for(stopAfter);
  });
  if (steady.failed) return state.SkipWithError(steady.failed);
  Distances distances;
  for (auto _ : state) {
    PageRequests page(*steady.connection, steady.model);
    const Clock::time_point login = Clock::now();
    Watch watch(steady, login);
    for (auto tick = login; Clock::now() < login + 1s + watchFor; tick += 250ms) {
      std::this_thread::sleep_for(std::max(Clock::duration(0), tick - Clock::now()));
      watch.Tick(Clock::now() >= login + 1s ? &distances : nullptr);
    }
  }
  Report(state, "stopped", distances);
  state.SetLabel("target: stopped_avg_off_pct, stopped_delta_off_pct, stopped_page_off_pct <= 1");
}
BENCHMARK(BM_SummaryWithGroupsStoppedBeforeTheLogin)->Iterations(1)->Unit(benchmark::kSecond);

// BM_SummaryWhileGroupsChange: 16 or 5,000 running groups; a second after
// every group has answered the program watches them steady for 8 s, then
// stops 8 (of 16) or 100 (of 5,000) of them, as the page's Stop sends it;
// 8 s later another controller starts them again (the service resets their
// statistics), and 8 s after that adds as many new running groups; the
// figures are read from the second after each change until the next, and
// 8 s after the last.
void BM_SummaryWhileGroupsChange(benchmark::State& state) {
  const uint32_t groups = uint32_t(state.range(0));
  const uint32_t changed = groups == 16 ? 8 : 100;
  const auto phase = BenchShortMode() ? 3s : 8s;
  SteadyService steady(groups);
  if (steady.failed) return state.SkipWithError(steady.failed);
  KRTRef<KRTDaemon> model = steady.model;
  FakeService& service = steady.service;
  Distances steadyDistances, stopped, started, added;
  for (auto _ : state) {
    PageRequests page(*steady.connection, model);
    Watch watch(steady, Clock::now());
    const auto giveUp = Clock::now() + 120s;
    std::optional<Clock::time_point> ready;
    std::vector<KRTRef<KRTUnitGroup>> changing;
    Distances* counts[4] = {&steadyDistances, &stopped, &started, &added};
    int done = -1;  // the last change made: none yet
    for (auto tick = Clock::now(); !ready || Clock::now() < *ready + 4 * phase; tick += 250ms) {
      if (Clock::now() > giveUp) return state.SkipWithError("the groups did not all answer");
      std::this_thread::sleep_for(std::max(Clock::duration(0), tick - Clock::now()));
      if (!ready && EveryGroupAnswered(*model)) ready = Clock::now() + 1s;
      const int due = ready && Clock::now() >= *ready ? int((Clock::now() - *ready) / phase) : -1;
      if (due > done && due <= 3) {
        done = due;
        if (done == 1) {
          std::vector<KRTRef<KRTUnitGroup>> all = ShareUnitGroups(*model);
          changing.assign(all.end() - changed, all.end());
          for (const KRTRef<KRTUnitGroup>& group : changing)
            steady.connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
        } else if (done == 2) {
          std::vector<KRTRef<KRTUnitGroup>> all = ShareUnitGroups(*service.Model());
          for (auto group = all.end() - changed; group != all.end(); ++group) StartOnTheService(service, **group);
        } else if (done == 3) {
          for (uint32_t id = groups + 1; id <= groups + changed; ++id) {
            KRTUnitGroup* group = RunningGroup(id);
            service.Model()->AddUnitGroup(group);
            service.Send(kKRTMsgUnitGroup, group);
          }
        }
      }
      const bool counts0 = done == 0 && watch.RuntimeUs() >= kSteadyFromUs;
      const bool countsAfterChange = done >= 1 && Clock::now() >= *ready + done * phase + 1s;
      watch.Tick(counts0 || countsAfterChange ? counts[done] : nullptr);
    }
  }
  state.counters["groups"] = groups;
  state.counters["changed"] = changed;
  Report(state, "steady", steadyDistances);
  Report(state, "stopped", stopped);
  Report(state, "started", started);
  Report(state, "added", added);
  state.SetLabel("target: steady_*_off_pct <= 0.1; stopped_, started_, added_ avg, delta and page_off_pct <= 1");
}
BENCHMARK(BM_SummaryWhileGroupsChange)
    ->Apply([](benchmark::internal::Benchmark* run) {
      if (BenchShortMode())
        run->Arg(1100);
      else
        run->Arg(16)->Arg(5000);
    })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace summary_steadiness_bench
