// A burst of discovered services meets the main window, in the process: N
// services are listed at once and the window ticks back to back (events
// handled between ticks, as the main loop does) until every row is made;
// then the window is closed.
//   rows_s         the ticks' time until every row is made (the program
//                  ticks every 250 ms, so it shows them later than that)
//   ms_per_row_first, ms_per_row_last   a row's making cost over the first
//                  and the last 64 rows: the cost should not grow with the
//                  rows already listed
//   worst_tick_ms  the longest tick                       <= 100 ms
//   close_ms       closing the window with every row      <= 1000 ms
// 1,024 is the most discovered services the program lists (what 2,000
// sources announcing at once give). Runs under Xvfb.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "GuiBenchMain.h"
#include "app/KRTRCMainDialog.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/TimeOfDay.h"
#include "support/MainWindowTestAccess.h"

namespace rows_burst_bench {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<KRTRef<KRTRemoteConnection>> ListServices(KRTRCMainDialog& window, int count) {
  std::vector<KRTRef<KRTRemoteConnection>> connections;
  for (int s = 0; s < count; ++s) {
    KRTRef<KRTDaemon> daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 4, 0, 63624, 8, 10, 3600 + s, 0, 0, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
    const std::string text = "10.2." + std::to_string(s / 200) + "." + std::to_string(s % 200 + 1);
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text.c_str(), kKRTParseIPv4));
    auto connection =
        KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
    connection->SetState(kKRTStateOnline);
    window.GetRemoteControl()->AppendConnection(connection.get());
    connections.push_back(connection);
  }
  return connections;
}

void BM_RowsBurst(benchmark::State& state) {
  const size_t count = size_t(state.range(0));
  constexpr size_t kEdge = 64;
  for (auto _ : state) {
    auto* window = new KRTRCMainDialog(nullptr, "bench");
    window->SetClientSize(1280, 900);
    window->Show();
    RunPendingWork();
    std::vector<KRTRef<KRTRemoteConnection>> connections = ListServices(*window, int(count));
    double ticks = 0, worst = 0, first = 0, last = 0;
    size_t firstRows = 0, lastRows = 0;
    size_t made = 0;
    while (made < count) {
      const Clock::time_point start = Clock::now();
      window->Tick();
      RunPendingWork();
      const double took = MillisecondsSince(start);
      const size_t before = made;
      made = ListedRows(*window).size();
      ticks += took;
      worst = std::max(worst, took);
      if (before < kEdge) first += took, firstRows += made - before;
      if (made > count - std::min(count, kEdge)) last += took, lastRows += made - before;
      for (const KRTRef<KRTRemoteConnection>& connection : connections) connection->ClearPendingCommands();
    }
    const Clock::time_point closing = Clock::now();
    window->Destroy();
    wxTheApp->ProcessIdle();
    RunPendingWork();
    const double close = MillisecondsSince(closing);
    state.SetIterationTime(ticks / 1000);
    state.counters["rows_s"] = ticks / 1000;
    state.counters["ms_per_row_first"] = first / double(std::max<size_t>(1, firstRows));
    state.counters["ms_per_row_last"] = last / double(std::max<size_t>(1, lastRows));
    state.counters["worst_tick_ms"] = worst;
    state.counters["close_ms"] = close;
  }
  state.SetLabel("targets: worst_tick_ms <= 100, close_ms <= 1000");
}
BENCHMARK(BM_RowsBurst)->Arg(250)->Arg(1000)->Arg(1024)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace rows_burst_bench

int main(int argc, char** argv) {
  // A clock that stands still: no service falls silent during the run.
  KRTClock::UseManual(GetCurrentTimeOfDayMicros());
  const int result = RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder);
  KRTClock::UseSystem();
  return result;
}
