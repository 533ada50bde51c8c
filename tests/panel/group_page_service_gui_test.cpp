// The group commands against a test service on loopback: what is queued
// reaches the service, and the page follows its answers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "app/KRTRCDaemonConnectDialog.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/UnitGroupDialogIds.h"
#include "fakesvc/FakeService.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "model/BigEndian.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetIf.h"
#include "model/ServiceGroups.h"
#include "panel/GroupFileActions.h"
#include "support/FileChooserTyping.h"
#include "support/GroupPageFixture.h"
#include "support/KitTestAccess.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"
#include "support/ServiceSession.h"

namespace {

using namespace std::chrono_literals;

class GroupPageServiceTest : public GroupPageTest {
 protected:
  void SetUp() override {
    udpPort = FreeUdpPort();
    WriteControllerSettings(udpPort, false);
    GroupPageTest::SetUp();
  }

  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) PumpEvents(50);
    return done();
  }

  // A service announcing itself to the controller, holding one group, and
  // the controller logged in to it anonymously with its page up.
  KRTRCDaemonConfigPanel* LogInToServiceWithAGroup() {
    StartService([](KRTDaemon* model) {
      KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:4B:52:FF:00:01", kKRTParseMAC));
      KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.9.0.1", kKRTParseIPv4));
      model->AddUnitGroup(new KRTUnitGroup(7, "test", 1, mac.get(), ip.get()));
    });
    return LogIn(1);
  }

  // Fills a service with `count` groups of ten units, ids 1, 2, ...
  static std::function<void(KRTDaemon*)> TenUnitGroups(uint32_t count) {
    return [count](KRTDaemon* model) {
      for (uint32_t id = 1; id <= count; ++id) {
        KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x52FF0000u + id * 16, 0x024B));
        KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A090000u + id * 16));
        model->AddUnitGroup(new KRTUnitGroup(id, "test", 1, mac.get(), ip.get()));
      }
    };
  }

  // A service on 127.0.0.1 announcing itself to the controller, with an
  // interface and the groups `fill` gives it.
  void StartService(const std::function<void(KRTDaemon*)>& fill, uint16_t tcpPort = 0) {
    FakeServiceOptions options;
    options.bindAddress = "127.0.0.1";
    options.tcpPort = tcpPort;
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    service = std::make_unique<FakeService>(options);
    fill(service->Model());
    auto* netIf = new KRTNetIf("eth0", 1, "");       // the editor needs one
    netIf->AddAddress(new KRTNetAddr(0x0A090001u));  // an interface is reported with its first address
    service->Model()->InsertInterfaceSorted(netIf);
    EXPECT_TRUE(service->Start());
  }

  // Logs in anonymously through the row's connect dialog; the page once its
  // grid shows `rows` rows.
  KRTRCDaemonConfigPanel* LogIn(int rows) {
    if (!PumpUntil([&] { return ListedRows(*window).size() == 1; })) return nullptr;
    LogInAnonymouslyWhenAsked(hook, service->TcpPort());
    wxCommandEvent none(wxEVT_NULL, 0);
    Row(0)->OnConnect(none);
    hook.OnOtherDialog(nullptr);
    if (!PumpUntil([&] { return Page(0) && GridOf(Page(0))->GetNumberRows() == rows; })) return nullptr;
    return Page(0);
  }

  // The group ids of the frames of `type` the service received.
  std::vector<uint32_t> GroupIdsReceived(uint16_t type) const {
    std::vector<uint32_t> ids;
    for (const FakeFrame& frame : service->Frames())
      if (frame.type == type && frame.payload.size() >= 4)
        ids.push_back(uint32_t(GetBigEndian(frame.payload.data(), 4)));
    return ids;
  }

  static bool ShowsBall(KRTRCDaemonConfigPanel* page, int row, bool running) {
    wxGridCellAttrPtr attr = GridOf(page)->GetOrCreateCellAttrPtr(row, kColStatus);
    wxGridCellRendererPtr renderer = attr->GetRendererPtr(GridOf(page), row, kColStatus);
    auto* ball = dynamic_cast<wxBmpCellRenderer*>(renderer.get());
    return ball != nullptr && KitTestAccess::IsRunning(*ball) == running;
  }

  uint16_t udpPort = 0;
  MessageBoxHook hook;
  std::unique_ptr<FakeService> service;
};

TEST_F(GroupPageServiceTest, StartTurnsTheBallGreenAndDeleteRemovesTheRow) {
  KRTRCDaemonConfigPanel* page = LogInToServiceWithAGroup();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(ShowsBall(page, 0, false));

  Select(page, {0});
  ClickTool(page, kBtnStartGroups);
  ASSERT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgStartUnitGroup) == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return ShowsBall(page, 0, true); }));

  hook.Answer(wxID_YES);
  Select(page, {0});
  ClickTool(page, kBtnDeleteGroups);
  EXPECT_TRUE(PumpUntil([&] { return GridOf(page)->GetNumberRows() == 0; }));
  EXPECT_TRUE(PumpUntil([&] { return service->Model()->GetUnitGroupCount() == 0; }));
  EXPECT_EQ(service->CountFrames(kKRTMsgDeleteUnitGroup), 1u);
}

// A service restarts with fewer groups, stopped: the next login shows what
// it reports, and nothing asks about or for the groups it had before.
TEST_F(GroupPageServiceTest, ARestartedServiceShowsWhatItReportsAtTheNextLogin) {
  const auto groups = [](uint32_t count, bool running) {
    return [count, running](KRTDaemon* model) {
      for (uint32_t id = 1; id <= count; ++id) {
        KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 12, uint16_t(0x0200)));
        KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A090000u + (id << 8) + 1));
        auto* group = new KRTUnitGroup(id, "test", 1, mac.get(), ip.get());
        group->SetRunning(running);
        model->AddUnitGroup(group);
      }
    };
  };
  StartService(groups(8, true));
  KRTRCDaemonConfigPanel* page = LogIn(8);
  ASSERT_NE(page, nullptr);
  KRTRef<KRTDaemon> model = ShareDaemon(page->GetConnection());
  const uint16_t port = service->TcpPort();
  service.reset();  // the service stops, and the page goes with the login
  ASSERT_TRUE(PumpUntil([&] { return Page(0) == nullptr; }));

  StartService(groups(4, false), port);
  page = LogIn(4);
  ASSERT_NE(page, nullptr);
  {
    KRTLock hold(model.get());
    ASSERT_EQ(model->GetUnitGroupCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(model->GetUnitGroup(i)->GetId(), i + 1);
      EXPECT_FALSE(model->GetUnitGroup(i)->IsRunning());
    }
  }
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(ShowsBall(page, row, false)) << row;

  ClickTool(page, kBtnStartAllGroups);
  ASSERT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgStartUnitGroup) == 4; }));
  EXPECT_EQ(GroupIdsReceived(kKRTMsgStartUnitGroup), (std::vector<uint32_t>{1, 2, 3, 4}));
  ASSERT_TRUE(PumpUntil([&] { return ShowsBall(page, 3, true); }));
  // The page's statistics requests, once every group was asked twice.
  ASSERT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgRequestStatistics) >= 8; }));
  for (uint32_t id : GroupIdsReceived(kKRTMsgRequestStatistics)) EXPECT_LE(id, 4u);
  hook.Answer(wxID_NO);
  EXPECT_FALSE(Row(0)->Disconnect());
  EXPECT_EQ(hook.Last().message, "4 Groups (40 Devices) are still running.\nDo you really want to disconnect?");
}

TEST_F(GroupPageServiceTest, AnEditReachesTheService) {
  KRTRCDaemonConfigPanel* page = LogInToServiceWithAGroup();
  ASSERT_NE(page, nullptr);
  KRTRef<KRTDaemon> controllerModel = ShareDaemon(page->GetConnection());
  ASSERT_TRUE(PumpUntil([&] { return controllerModel->GetInterfaceCount() == 1; }));  // with the configuration
  // In the editor: 10 units become 4, and the units query a server.
  hook.OnOtherDialog([](wxDialog* dialog) {
    auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog);
    if (!editor) return int(wxID_CANCEL);
    editor->CallAfter([editor] {
      wxDynamicCast(editor->FindWindow(kIdSimulatedUnits), wxTextCtrl)->ChangeValue("4");
      wxDynamicCast(editor->FindWindow(kIdNtpClientSimulation), wxCheckBox)->SetValue(true);
      wxDynamicCast(editor->FindWindow(kIdNtpServerIPv4), wxTextCtrl)->ChangeValue("10.9.9.9");
      wxCommandEvent ok(wxEVT_BUTTON, KRTRCUnitGroupDialog::kOkId);
      editor->ProcessWindowEvent(ok);
      if (editor->IsModal()) editor->EndModal(wxID_CANCEL);  // refused
    });
    return int(wxID_NONE);  // show it
  });
  Select(page, {0});
  ClickTool(page, kBtnEditGroup);
  hook.OnOtherDialog(nullptr);
  KRTDaemon* model = service->Model();
  auto reached = [model](uint32_t units, const char* server) {
    KRTLock hold(model);
    const KRTUnitGroup* group = model->GetUnitGroup(0);
    return group && group->GetUnitCount() == units &&
           group->GetNTPParams()->GetServerAddress()->ToString(true) == server;
  };
  EXPECT_TRUE(PumpUntil([&] { return reached(4, "10.9.9.9"); }));
  EXPECT_EQ(service->CountFrames(kKRTMsgUnitGroup), 1u);
}

// A file opened on a service that takes its time over each delete: the
// file's groups join the page once the service has answered every delete,
// and stay, the same groups, while its echoes of them come in.
TEST_F(GroupPageServiceTest, AFileOpenedOnASlowServiceKeepsItsGroups) {
  StartService(TenUnitGroups(3));
  KRTRCDaemonConfigPanel* page = LogIn(3);
  ASSERT_NE(page, nullptr);
  KRTRef<KRTDaemon> model = ShareDaemon(page->GetConnection());
  const std::string path = std::string(getenv("HOME")) + "/slow.krt";
  ASSERT_TRUE(SaveGroupConfiguration(path, ShareUnitGroups(*model), kMaxUnitsPerGroup).ok);
  service->SetSlowReading(400ms, {kKRTMsgDeleteUnitGroup});
  FileChooserTyping typing;
  hook.Answer(wxID_YES);
  hook.OnOtherDialog([&](wxDialog* dialog) {
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    return files ? typing.TypeAndAccept(files, path) : int(wxID_CANCEL);
  });
  ClickTool(page, kBtnOpenConfiguration);
  hook.OnOtherDialog(nullptr);
  const auto held = [&] {
    std::vector<KRTUnitGroup*> groups;
    KRTLock hold(model.get());
    for (size_t i = 0; i < model->GetUnitGroupCount(); ++i) groups.push_back(model->GetUnitGroup(i));
    return groups;
  };
  // The limits are only against a hang: the slow reads take over a second
  // of their own, and a loaded machine adds its own share to each.
  ASSERT_TRUE(PumpUntil([&] { return held().size() == 3; }, 60s));
  EXPECT_EQ(service->CountFrames(kKRTMsgDeleteUnitGroup), 3u);
  const std::vector<KRTRef<KRTUnitGroup>> loaded = ShareUnitGroups(*model);
  const std::vector<KRTUnitGroup*> first = held();
  bool kept = true;
  PumpUntil(
      [&] {
        kept = kept && held() == first;
        return !kept || service->CountFrames(kKRTMsgUnitGroup) == 3;
      },
      60s);
  PumpEvents(1000);  // the echoes of the groups come back
  EXPECT_TRUE(kept && held() == first);
  EXPECT_EQ(GridOf(page)->GetNumberRows(), 3);
  KRTLock hold(service->Model());
  ASSERT_EQ(service->Model()->GetUnitGroupCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(service->Model()->GetUnitGroup(i)->GetId(), i + 1);
}

// On a laptop's screen the grid shows a few rows: a group added below them
// is selected and scrolled to when it comes, and stays selected once the
// service has reported it.
TEST_F(GroupPageServiceTest, AnAddedGroupIsSelectedInViewOnceTheServiceHasIt) {
  window->SetClientSize(1300, 650);
  StartService(TenUnitGroups(30));
  KRTRCDaemonConfigPanel* page = LogIn(30);
  ASSERT_NE(page, nullptr);
  krtGrid* grid = GridOf(page);
  ASSERT_FALSE(grid->IsVisible(29, kColId, false)) << "the last row shows already: nothing to scroll";
  hook.OnOtherDialog(
      [](wxDialog* dialog) { return dynamic_cast<KRTRCUnitGroupDialog*>(dialog) ? int(wxID_OK) : int(wxID_CANCEL); });
  ClickTool(page, kBtnAddGroup);
  hook.OnOtherDialog(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgUnitGroup) == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return grid->GetNumberRows() == 31 && grid->IsInSelection(30, 0); }));
  EXPECT_TRUE(grid->IsVisible(30, kColId, true));
  KRTDaemon* model = service->Model();
  ASSERT_TRUE(PumpUntil([&] {
    KRTLock hold(model);
    return model->GetUnitGroupCount() == 31;
  }));
  // Ticks enough for the service's report, sent as it took the group, to
  // reach the page's rows; the selection stays whenever it came.
  int ticks = 0;
  int phase = MainWindowTestAccess::TickPhase(*window);
  PumpUntil(
      [&] {
        const int now = MainWindowTestAccess::TickPhase(*window);
        ticks += now != phase;
        phase = now;
        return ticks >= 8;
      },
      10000ms);
  EXPECT_EQ(grid->GetSelectedRows(), wxArrayInt(1, 30));
  EXPECT_TRUE(ToolButtonOf(page, kBtnEditGroup)->IsButtonEnabled());
}

}  // namespace
