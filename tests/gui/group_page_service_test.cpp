// The group commands against a test service on loopback: what is queued
// reaches the service, and the page follows its answers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "GroupPageFixture.h"
#include "ServiceSession.h"
#include "app/KRTRCDaemonConnectDialog.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/UnitGroupDialogIds.h"
#include "fakesvc/FakeService.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetIf.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"

namespace {

using namespace std::chrono_literals;

class GroupPageServiceTest : public GroupPageTest {
 protected:
  void SetUp() override {
    // The controller settings carry the free port and are written before the base SetUp, so the
    // window it opens listens where the service will announce.
    udpPort = FreeUdpPort();
    WriteControllerSettings(udpPort, false);
    GroupPageTest::SetUp();
  }

  // Pumps in 50 ms slices until done() holds or the limit passes, then tests done() once more, so
  // a condition met on the last slice still counts.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) PumpEvents(50);
    return done();
  }

  // A service announcing itself to the controller, holding one group, and
  // the controller logged in to it anonymously with its page up.
  KRTRCDaemonConfigPanel* LogInToServiceWithAGroup() {
    // The service binds to loopback and announces to the controller's port every 200 ms.
    FakeServiceOptions options;
    options.bindAddress = "127.0.0.1";
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    service = std::make_unique<FakeService>(options);
    EXPECT_TRUE(service->Start());
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:4B:52:FF:00:01", kKRTParseMAC));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.9.0.1", kKRTParseIPv4));
    // The service model holds a single group with id 7, named "test".
    service->Model()->AddUnitGroup(new KRTUnitGroup(7, "test", 1, mac.get(), ip.get()));
    auto* netIf = new KRTNetIf("eth0", 1, "");       // the editor needs one
    netIf->AddAddress(new KRTNetAddr(0x0A090001u));  // an interface is reported with its first address
    service->Model()->InsertInterfaceSorted(netIf);
    // The announcement must first produce exactly one row; on timeout nullptr is returned, so the
    // caller's ASSERT_NE fails.
    if (!PumpUntil([&] { return window->GetRows().size() == 1; })) return nullptr;
    LogInAnonymouslyWhenAsked(hook, service->TcpPort());
    wxCommandEvent none(wxEVT_NULL, 0);
    // The row's connect handler is called directly with an empty command event; the hook answers
    // the login dialog anonymously with the service's TCP port.
    Row(0)->OnConnect(none);
    // The dialog handler is cleared once the connect handler returns, so later dialogs are not
    // answered by it.
    hook.OnOtherDialog(nullptr);
    // The page exists only after login, so both its presence and its single grid row are waited
    // for.
    if (!PumpUntil([&] { return Page(0) && Page(0)->GetGrid()->GetNumberRows() == 1; })) return nullptr;
    return Page(0);
  }

  // True only if the status cell uses a ball renderer in the asked state; any other renderer gives
  // false.
  static bool ShowsBall(KRTRCDaemonConfigPanel* page, int row, bool running) {
    wxGridCellAttrPtr attr = page->GetGrid()->GetOrCreateCellAttrPtr(row, kColStatus);
    wxGridCellRendererPtr renderer = attr->GetRendererPtr(page->GetGrid(), row, kColStatus);
    auto* ball = dynamic_cast<wxBmpCellRenderer*>(renderer.get());
    return ball != nullptr && ball->IsRunning() == running;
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
  wxMouseEvent click = Click();
  page->OnStartGroups(click);
  // The start frame must reach the service before the page can show the green ball from its
  // answer.
  ASSERT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgStartUnitGroup) == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return ShowsBall(page, 0, true); }));

  // The confirmation asked by the delete command is answered yes before the command runs.
  hook.Answer(wxID_YES);
  Select(page, {0});
  page->OnDeleteGroups(click);
  // The row leaves the grid, the group leaves the service model, and exactly one delete frame is
  // sent.
  EXPECT_TRUE(PumpUntil([&] { return page->GetGrid()->GetNumberRows() == 0; }));
  EXPECT_TRUE(PumpUntil([&] { return service->Model()->GetUnitGroupCount() == 0; }));
  EXPECT_EQ(service->CountFrames(kKRTMsgDeleteUnitGroup), 1u);
}

TEST_F(GroupPageServiceTest, AnEditReachesTheService) {
  KRTRCDaemonConfigPanel* page = LogInToServiceWithAGroup();
  ASSERT_NE(page, nullptr);
  KRTRef<KRTDaemon> controllerModel = ShareDaemon(page->GetConnection());
  // Waiting for the interface ensures the configuration has reached the controller before the
  // editor opens.
  ASSERT_TRUE(PumpUntil([&] { return controllerModel->GetInterfaceCount() == 1; }));  // with the configuration
  // In the editor: 10 units become 4, and the units query a server.
  hook.OnOtherDialog([](wxDialog* dialog) {
    auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog);
    // Any dialog other than the group editor is cancelled.
    if (!editor) return int(wxID_CANCEL);
    // CallAfter defers the edits until the editor's modal loop is running.
    editor->CallAfter([editor] {
      wxDynamicCast(editor->FindWindow(kIdSimulatedUnits), wxTextCtrl)->ChangeValue("4");
      wxDynamicCast(editor->FindWindow(kIdNtpClientSimulation), wxCheckBox)->SetValue(true);
      wxDynamicCast(editor->FindWindow(kIdNtpServerIPv4), wxTextCtrl)->ChangeValue("10.9.9.9");
      wxCommandEvent ok(wxEVT_BUTTON, KRTRCUnitGroupDialog::kOkId);
      // OK is sent as a button event, so it goes through the editor's own handling.
      editor->ProcessWindowEvent(ok);
      if (editor->IsModal()) editor->EndModal(wxID_CANCEL);  // refused
    });
    return int(wxID_NONE);  // show it
  });
  Select(page, {0});
  wxMouseEvent click = Click();
  page->OnEditGroup(click);
  // OnEditGroup has returned, so the handler is removed before other dialogs can appear.
  hook.OnOtherDialog(nullptr);
  KRTDaemon* model = service->Model();
  auto reached = [model](uint32_t units, const char* server) {
    // The model stays locked while the group and its server address are read.
    KRTLock hold(model);
    const KRTUnitGroup* group = model->GetUnitGroup(0);
    return group && group->GetUnitCount() == units &&
           group->GetNTPParams()->GetServerAddress()->ToString(true) == server;
  };
  EXPECT_TRUE(PumpUntil([&] { return reached(4, "10.9.9.9"); }));
  // A single group frame carries the whole edit.
  EXPECT_EQ(service->CountFrames(kKRTMsgUnitGroup), 1u);
}

}  // namespace
