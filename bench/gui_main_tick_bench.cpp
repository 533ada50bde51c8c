// One tick of the main window at rest, the whole window: the link's lock
// taken, every connection aged and read, every row and service page
// refreshed, the status bar written. Runs under Xvfb (scripts/test).
//   - 64 and 256 discovered services listed, none logged in, nothing
//     changing: at most 1 ms and 4 ms a tick;
//   - 64 logged-in services of 16 groups each, with their pages: at most
//     8 ms a tick (3 % of a core at four ticks a second).
// The clock stands still, so no service falls silent and nothing changes
// but the status bar's scanning dots and the statistics requests of every
// fourth tick, which the service threads would send (here they are
// dropped outside the timing).
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <string>
#include <vector>

#include "GuiBenchMain.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/TimeOfDay.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/MainWindowTestAccess.h"
#include "support/ManualClock.h"
#include "support/StandingClockTestAccess.h"

namespace {

// A shown main window whose link lists `services` services at 10.1.x.y;
// logged in with `groups` running NTP groups each, or discovered and online.
class Scene {
 public:
  Scene(int services, bool loggedIn, int groups) {
    window = new KRTRCMainDialog(nullptr, "bench");
    window->SetClientSize(1280, 900);
    window->Show();
    for (int s = 0; s < services; ++s) {
      KRTRef<KRTDaemon> daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 4, 0, 63624, 8, 10, 3600 + s, 0, 0, ""));
      daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
      for (int g = 1; g <= groups; ++g) daemon->AddUnitGroup(NewGroup(uint32_t(s * 100 + g)));
      const std::string text = "10.1." + std::to_string(s / 200) + "." + std::to_string(s % 200 + 1);
      KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text.c_str(), kKRTParseIPv4));
      auto connection =
          KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
      connection->SetState(loggedIn ? kKRTStateConnected : kKRTStateOnline);
      window->GetRemoteControl()->AppendConnection(connection.get());
      connections.push_back(connection);
    }
    // Rows and pages come with the first ticks; then the window is at rest.
    for (int i = 0; i < 8; ++i) Tick();
  }

  ~Scene() {
    for (const KRTRef<KRTRemoteConnection>& connection : connections) connection->ClearPendingCommands();
    connections.clear();
    window->Destroy();
    wxTheApp->ProcessIdle();
  }

  int Phase() const { return MainWindowTestAccess::TickPhase(*window); }
  void Tick() {
    const bool requests = Phase() == 0;
    window->Tick();
    if (requests) DropRequests();
  }
  void DropRequests() {
    for (const KRTRef<KRTRemoteConnection>& connection : connections) connection->ClearPendingCommands();
  }
  KRTRCMainDialog* Window() const { return window; }

 private:
  static KRTUnitGroup* NewGroup(uint32_t id) {
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 8) + 1));
    auto* group = new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
    group->SetName("Group " + std::to_string(id));
    group->SetRunning(true);
    group->GetStats()->SetElapsed(uint64_t(id) * 61000000);
    group->GetNTPStats()->SetRequestsSent(id * 1000);
    return group;
  }

  KRTRCMainDialog* window = nullptr;
  std::vector<KRTRef<KRTRemoteConnection>> connections;
};

// One tick per iteration; the statistics requests of a phase-0 tick are
// dropped outside the timing.
void RunTicks(benchmark::State& state, Scene& scene) {
  const size_t listed = ListedRows(*scene.Window()).size();
  for (auto _ : state) {
    const bool requests = scene.Phase() == 0;
    scene.Window()->Tick();
    if (requests) {
      state.PauseTiming();
      scene.DropRequests();
      state.ResumeTiming();
    }
  }
  // The link listens on a port of the run's own; a service that reached it
  // all the same would have added rows and spoilt the figure.
  if (ListedRows(*scene.Window()).size() != listed) state.SkipWithError("a service from outside joined the list");
}

void BM_TickServicesListed(benchmark::State& state) {
  Scene scene(int(state.range(0)), false, 0);
  RunTicks(state, scene);
}
BENCHMARK(BM_TickServicesListed)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_TickLoggedInWithPages(benchmark::State& state) {
  Scene scene(int(state.range(0)), true, 16);
  RunTicks(state, scene);
}
BENCHMARK(BM_TickLoggedInWithPages)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A clock that stands still: no service falls silent during the run.
  KRTClockTestAccess::UseManual(GetCurrentTimeOfDayMicros());
  StandingClockTestAccess::Hold();
  const int result = RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder);
  KRTClockTestAccess::UseSystem();
  StandingClockTestAccess::UseSteady();
  return result;
}
