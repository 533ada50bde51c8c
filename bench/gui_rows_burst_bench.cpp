// A burst of discovered services meets the main window, in the process: N
// services are listed at once and the window runs as it does for a user
// (its own 250 ms tick, the passes that make rows between ticks, events
// handled in between) until every row is made; then the window is closed.
//   rows_s         from the listing until every row is made     <= 2 s
//   worst_wait_ms  the longest a 5 ms timer waited past its time: what an
//                  event waits for the window at worst          <= 100 ms
//   close_ms       closing the window with every row            <= 1000 ms
// 1,024 is the most discovered services the program lists (what 2,000
// sources announcing at once give). Runs under Xvfb.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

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
#include "support/ManualClock.h"
#include "support/StandingClockTestAccess.h"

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

// The longest a timer firing every 5 ms waits past its time.
class WaitProbe : public wxTimer {
 public:
  WaitProbe() : last(Clock::now()) { Start(5); }
  void Notify() override {
    const Clock::time_point now = Clock::now();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(now - last).count() - 5);
    last = now;
  }
  double worst = 0;

 private:
  Clock::time_point last;
};

void BM_RowsBurst(benchmark::State& state) {
  const size_t count = size_t(state.range(0));
  constexpr auto kLimit = std::chrono::seconds(20);
  for (auto _ : state) {
    auto* window = new KRTRCMainDialog(nullptr, "bench");
    window->SetClientSize(1280, 900);
    window->Show();
    RunPendingWork();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    std::vector<KRTRef<KRTRemoteConnection>> connections = ListServices(*window, int(count));
    const Clock::time_point listed = Clock::now();
    double rows = 0;
    double worst = 0;
    bool timedOut = false;
    {
      WaitProbe probe;
      while (ListedRows(*window).size() < count && Clock::now() - listed < kLimit) loop.DispatchTimeout(50);
      rows = MillisecondsSince(listed) / 1000;
      timedOut = ListedRows(*window).size() < count;
      // The rows drawn and a tick more.
      while (Clock::now() - listed < std::chrono::milliseconds(int(rows * 1000) + 300)) loop.DispatchTimeout(50);
      worst = probe.worst;
    }
    for (const KRTRef<KRTRemoteConnection>& connection : connections) connection->ClearPendingCommands();
    const Clock::time_point closing = Clock::now();
    window->Destroy();
    wxTheApp->ProcessIdle();
    RunPendingWork();
    const double close = MillisecondsSince(closing);
    state.SetIterationTime(rows);
    state.counters["rows_s"] = rows;
    state.counters["rows_timed_out"] = timedOut ? 1 : 0;
    state.counters["worst_wait_ms"] = worst;
    state.counters["close_ms"] = close;
  }
  state.SetLabel("targets: rows_s <= 2, worst_wait_ms <= 100, close_ms <= 1000");
}
BENCHMARK(BM_RowsBurst)->Arg(250)->Arg(1000)->Arg(1024)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace rows_burst_bench

int main(int argc, char** argv) {
  // A clock that stands still: no service falls silent during the run.
  KRTClockTestAccess::UseManual(GetCurrentTimeOfDayMicros());
  StandingClockTestAccess::Hold();
  const int result = RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder);
  KRTClockTestAccess::UseSystem();
  StandingClockTestAccess::UseSteady();
  return result;
}
