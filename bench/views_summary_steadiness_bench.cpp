// The statistics summary's figures of a second under steady traffic, as its
// window computes them on the tick, with the link over loopback: a test
// service of 1,000 running groups whose counters grow at fixed rates, the
// page's once-a-second requests (which the connection asks in turn, the
// answers spread over the second), and the window's sum of the service on
// every 250 ms tick. Over 60 redraws after the first few, with targets:
//   worst_step_pct  the largest change of "Sent (∆)" or "Recv (∆)" from one  <= 1
//                   redraw to the next, per cent
//   worst_off_pct   the largest distance of either from the traffic,        <= 1
//                   per cent
// and, without a target, sums_step_pct: the same step of the rule the window
// had before, the difference of the service's sums at two redraws, which
// holds some groups' new answer and others' old one.
// KRT_BENCH_SHORT=1 makes it a check that it works: 200 groups, 3 redraws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/ServiceGroups.h"
#include "support/ControllerHome.h"
#include "support/WaitUntil.h"
#include "views/SummaryFigures.h"

namespace summary_steadiness_bench {

using namespace std::chrono_literals;

constexpr uint64_t kSentPerGroup = 255;
constexpr uint64_t kReceivedPerGroup = 650;

KRTUnitGroup* RunningGroup(uint32_t id) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00100000u + (id << 4), uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 4)));
  auto* group = new KRTUnitGroup(id, "bench", 1, mac.get(), ip.get());
  group->SetRunning(true);
  return group;
}

double PercentOff(double value, double from) { return from == 0 ? 0 : std::fabs(value - from) * 100 / from; }

void BM_SummaryOfSteadyTraffic(benchmark::State& state) {
  const uint32_t groups = BenchShortMode() ? 200 : uint32_t(state.range(0));
  const size_t samples = BenchShortMode() ? 3 : 60;
  FakeServiceOptions options;
  options.keepFrames = false;
  FakeService service(options);
  for (uint32_t id = 1; id <= groups; ++id) service.Model()->AddUnitGroup(RunningGroup(id));
  service.SetFixedRates(kSentPerGroup, kReceivedPerGroup);
  if (!service.Start()) return state.SkipWithError("test service did not start");
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny));
  auto connection =
      KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(AnnouncedDaemon(0).get(), address.get(), nullptr, 0));
  if (connection->Connect(0, service.TcpPort()) != 1) return state.SkipWithError("login failed");
  KRTDaemon* model = connection->GetDaemon();
  if (!WaitUntil([&] { return model->GetUnitGroupCount() == groups; }, 30000ms))
    return state.SkipWithError("download incomplete");

  const double sentRate = double(kSentPerGroup) * groups, receivedRate = double(kReceivedPerGroup) * groups;
  double worstStep = 0, worstOff = 0, sumsStep = 0;
  for (auto _ : state) {
    std::atomic<bool> asking{true};
    std::thread page([&] {
      while (asking) {
        connection->QueueStatisticsRequests(ShareUnitGroups(*model));
        std::this_thread::sleep_for(1s);
      }
    });
    GroupRates rates;
    SummaryFigures figures;
    std::vector<std::pair<double, double>> shown;
    std::vector<double> sumsDifference;  // of the sent sums, redraw to redraw
    uint64_t lastSent = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(samples * 2 + 30);
    while (shown.size() < samples + 4 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(250ms);  // the window's tick
      const SummaryTotals totals = SumServiceStatistics(*model, rates);
      if (auto texts = figures.Update(totals)) {
        shown.emplace_back(std::stod((*texts)[kSummarySentLastSecond]),
                           std::stod((*texts)[kSummaryReceivedLastSecond]));
        sumsDifference.push_back(double(totals.sent - lastSent));
        lastSent = totals.sent;
      }
    }
    asking = false;
    page.join();
    if (shown.size() < samples + 4) return state.SkipWithError("too few redraws");
    // The first redraws come before every group has answered twice.
    for (size_t i = 4; i < shown.size(); ++i) {
      worstOff = std::max({worstOff, PercentOff(shown[i].first, sentRate), PercentOff(shown[i].second, receivedRate)});
      if (i > 4) {
        worstStep = std::max({worstStep, PercentOff(shown[i].first, shown[i - 1].first),
                              PercentOff(shown[i].second, shown[i - 1].second)});
        sumsStep = std::max(sumsStep, PercentOff(sumsDifference[i], sumsDifference[i - 1]));
      }
    }
  }
  connection->Disconnect(true);
  state.counters["groups"] = groups;
  state.counters["samples"] = double(samples);
  state.counters["worst_step_pct"] = worstStep;
  state.counters["worst_off_pct"] = worstOff;
  state.counters["sums_step_pct"] = sumsStep;
  state.SetLabel("target: worst_step_pct <= 1, worst_off_pct <= 1");
}
BENCHMARK(BM_SummaryOfSteadyTraffic)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace summary_steadiness_bench
