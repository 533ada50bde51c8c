// The unit-group editor opened on a service with 256 groups, on an NTP
// group, a PTP group, PTP groups whose pages the rules build up the most,
// and a PTPv2.1 unicast Controller with security and 200 controlled masters:
// once the dialog alone, constructed (its pages loaded from the group) and
// destroyed; once what the user waits for, from the click on the row menu's
// "Edit" to the window being mapped and the toolkit's layout done (target
// <= 160 ms for every kind). Runs under Xvfb (scripts/test).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>

#include <chrono>
#include <optional>

#include "GuiBenchMain.h"
#include "LoggedInService.h"
#include "ShortRun.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/GroupPageControls.h"
#include "support/MainWindowTestAccess.h"

#include <wx/krtWx.h>

namespace {

constexpr uint32_t kGroups = 256;
constexpr size_t kControllerGroup = 5;
constexpr uint32_t kControlledMasters = 200;

void MakeSecureController(KRTUnitGroup& group) {
  group.SetKind(kKRTKindPTP);
  KRTPTPParams& ptp = *group.GetPTPParams();
  ptp.SetVersion(0x12);
  ptp.SetTransmissionType(0);
  ptp.SetClockMode(2);
  ptp.SetSecurityMechanism(true);
  KRTPTPUnicastParams& unicast = *group.GetPTPUnicastParams();
  for (uint32_t i = 0; i < kControlledMasters; ++i) {
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1B0001u + i));
    unicast.AddMasterAddress(new KRTPTPUnicastControlledMaster(address.get(), uint8_t(i % 4)));
  }
}

// Groups 2 to 4: the PTP groups whose pages the rules build up the most.
struct PtpGroupSetup {
  int32_t transmission;
  uint8_t clockMode;
  uint8_t profile;
  int32_t protocol;
};
constexpr PtpGroupSetup kPtpGroups[] = {
    {0, 1, 1, kKRTProtoIPv4},      // unicast Slave, Telecom G.8265.1
    {1, 0, 1, kKRTProtoIEEE8023},  // multicast Master, Power C37.238
    {1, 0, 3, kKRTProtoIPv6},      // multicast Master, SMPTE
};

void SetPtp(KRTUnitGroup& group, const PtpGroupSetup& setup) {
  group.SetKind(kKRTKindPTP);
  group.SetNetworkProtocol(setup.protocol);
  KRTPTPParams* params = group.GetPTPParams();
  params->SetTransmissionType(setup.transmission);
  params->SetClockMode(setup.clockMode);
  params->SetProfile(setup.profile);
  group.GetPTPProfileParams()->SetPowerProfileVersion(1);
}

// A logged-in service of 256 groups, every tenth of them PTP.
class Service {
 public:
  Service() {
    auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 63624, 8, 10, 3600, 0, 0, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth0", 2, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
    for (uint32_t id = 0; id < kGroups; ++id) {
      auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
      auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 8) + 1));
      auto* group = new KRTUnitGroup(id, "bench", 3, mac.get(), ip.get());
      if (id % 10 == 1) group->SetKind(kKRTKindPTP);
      if (id >= 2 && id <= 4) SetPtp(*group, kPtpGroups[id - 2]);
      if (id == kControllerGroup) MakeSecureController(*group);
      daemon->AddUnitGroup(group);
    }
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.1", kKRTParseAny));
    connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
    connection->SetState(kKRTStateConnected);
  }

  KRTUnitGroup* Group(size_t index) const { return connection->GetDaemon()->GetUnitGroup(index); }
  KRTRemoteConnection* Connection() const { return connection.get(); }

 private:
  KRTRef<KRTRemoteConnection> connection;
};

void OpenAndClose(benchmark::State& state, size_t groupIndex) {
  Service service;
  KRTUnitGroup* group = service.Group(groupIndex);
  for (auto _ : state) {
    auto* editor = new KRTRCUnitGroupDialog(nullptr, service.Connection(), group, true);
    delete editor;
  }
}

// Ends the editor's modal loop at the first idle pass after its window is
// mapped: by then the toolkit has sized, laid out and drawn what it shows.
class MappedEditor : public wxModalDialogHook {
 public:
  std::optional<std::chrono::steady_clock::time_point> mapped;
  KRTUnitGroup* editedGroup = nullptr;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog)) editedGroup = editor->GetUnitGroup();
    dialog->SetExtraStyle(dialog->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    dialog->Bind(wxEVT_IDLE, [this, dialog](wxIdleEvent& event) {
      if (mapped || !IsMapped(dialog)) {
        event.RequestMore();
        return;
      }
      mapped = std::chrono::steady_clock::now();
      dialog->EndModal(wxID_CANCEL);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

// The main window with the service logged in and its page shown, as the
// user sees it before the click.
class ServicePage {
 public:
  ServicePage() {
    window = new KRTRCMainDialog(nullptr, "bench");
    window->SetClientSize(1280, 900);
    window->Show();
    window->GetRemoteControl()->AppendConnection(service.Connection());
    window->Tick();
    page = ShowServicePage(*window, service.Connection());
    RunPendingWork();
  }
  ~ServicePage() {
    window->Destroy();
    wxTheApp->ProcessIdle();
  }

  KRTRCDaemonConfigPanel* Page() const { return page; }
  KRTUnitGroup* Group(size_t index) const { return service.Group(index); }
  bool Ok() const { return page != nullptr; }

 private:
  Service service;
  KRTRCMainDialog* window = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
};

void ClickToMapped(benchmark::State& state, size_t groupIndex) {
  ServicePage scene;
  if (!scene.Ok()) return state.SkipWithError("the service's page was not shown");
  MappedEditor hook;
  hook.Register();
  for (auto _ : state) {
    GridOf(scene.Page())->SelectRow(int(groupIndex));
    hook.mapped.reset();
    hook.editedGroup = nullptr;
    const auto start = std::chrono::steady_clock::now();
    wxCommandEvent click(wxEVT_MENU, KRTRCDaemonConfigPanel::kEditGroupMenuId);
    scene.Page()->GetEventHandler()->ProcessEvent(click);
    if (!hook.mapped || hook.editedGroup != scene.Group(groupIndex)) {
      hook.Unregister();
      return state.SkipWithError("the editor of that group was not shown");
    }
    state.SetIterationTime(std::chrono::duration<double>(*hook.mapped - start).count());
    state.PauseTiming();
    RunPendingWork();
    state.ResumeTiming();
  }
  hook.Unregister();
  state.SetLabel("target <= 160 ms");
}

void BM_EditorOnNtpGroup(benchmark::State& state) { OpenAndClose(state, 0); }
BENCHMARK(BM_EditorOnNtpGroup)->Unit(benchmark::kMillisecond);

void BM_EditorOnPtpGroup(benchmark::State& state) { OpenAndClose(state, 1); }
BENCHMARK(BM_EditorOnPtpGroup)->Unit(benchmark::kMillisecond);

void BM_EditorOnUnicastSlave(benchmark::State& state) { OpenAndClose(state, 2); }
BENCHMARK(BM_EditorOnUnicastSlave)->Unit(benchmark::kMillisecond);

void BM_EditorOnC37238Master(benchmark::State& state) { OpenAndClose(state, 3); }
BENCHMARK(BM_EditorOnC37238Master)->Unit(benchmark::kMillisecond);

void BM_EditorOnSmpteMaster(benchmark::State& state) { OpenAndClose(state, 4); }
BENCHMARK(BM_EditorOnSmpteMaster)->Unit(benchmark::kMillisecond);

void BM_EditorOnSecureController(benchmark::State& state) { OpenAndClose(state, kControllerGroup); }
BENCHMARK(BM_EditorOnSecureController)->Unit(benchmark::kMillisecond);

constexpr int kClicks = 7;

void BM_ClickToMappedNtpGroup(benchmark::State& state) { ClickToMapped(state, 0); }
BENCHMARK(BM_ClickToMappedNtpGroup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(kClicks));

void BM_ClickToMappedPtpGroup(benchmark::State& state) { ClickToMapped(state, 1); }
BENCHMARK(BM_ClickToMappedPtpGroup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(kClicks));

void BM_ClickToMappedUnicastSlave(benchmark::State& state) { ClickToMapped(state, 2); }
BENCHMARK(BM_ClickToMappedUnicastSlave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(kClicks));

void BM_ClickToMappedC37238Master(benchmark::State& state) { ClickToMapped(state, 3); }
BENCHMARK(BM_ClickToMappedC37238Master)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(kClicks));

void BM_ClickToMappedSmpteMaster(benchmark::State& state) { ClickToMapped(state, 4); }
BENCHMARK(BM_ClickToMappedSmpteMaster)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(kClicks));

void BM_ClickToMappedSecureController(benchmark::State& state) { ClickToMapped(state, kControllerGroup); }
BENCHMARK(BM_ClickToMappedSecureController)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRunIterations(kClicks));

}  // namespace

// The main window reads and writes the controller's settings: a home of the
// run's own.
int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, BenchHome::OwnFolder); }
