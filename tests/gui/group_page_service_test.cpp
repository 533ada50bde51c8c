// The group commands against a test service on loopback: what is queued
// reaches the service, and the page follows its answers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "GroupPageFixture.h"
#include "ServiceSession.h"
#include "app/KRTRCDaemonConnectDialog.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"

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
    FakeServiceOptions options;
    options.bindAddress = "127.0.0.1";
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    service = std::make_unique<FakeService>(options);
    EXPECT_TRUE(service->Start());
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:4B:52:FF:00:01", kKRTParseMAC));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.9.0.1", kKRTParseIPv4));
    service->Model()->AddUnitGroup(new KRTUnitGroup(7, "test", 1, mac.get(), ip.get()));
    if (!PumpUntil([&] { return window->GetRows().size() == 1; })) return nullptr;
    LogInAnonymouslyWhenAsked(hook, service->TcpPort());
    wxCommandEvent none(wxEVT_NULL, 0);
    Row(0)->OnConnect(none);
    hook.OnOtherDialog(nullptr);
    if (!PumpUntil([&] { return Page(0) && Page(0)->GetGrid()->GetNumberRows() == 1; })) return nullptr;
    return Page(0);
  }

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
  ASSERT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgStartUnitGroup) == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return ShowsBall(page, 0, true); }));

  hook.Answer(wxID_YES);
  Select(page, {0});
  page->OnDeleteGroups(click);
  EXPECT_TRUE(PumpUntil([&] { return page->GetGrid()->GetNumberRows() == 0; }));
  EXPECT_TRUE(PumpUntil([&] { return service->Model()->GetUnitGroupCount() == 0; }));
  EXPECT_EQ(service->CountFrames(kKRTMsgDeleteUnitGroup), 1u);
}

}  // namespace
