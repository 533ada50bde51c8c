// The status and summary windows against a test service on loopback: what
// they ask for reaches the service, and its answers show in the windows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/weakref.h>

#include "app/ProgramWindows.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/KRTNTPServer.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"
#include "support/ServiceSession.h"
#include "support/StatsSummaryTestAccess.h"
#include "support/StatusDetailsTestAccess.h"
#include "views/KRTRCStatsSummaryDialog.h"
#include "views/KRTRCStatusDetailsDialog.h"

namespace {

using namespace std::chrono_literals;

class ViewsServiceTest : public GroupPageTest {
 protected:
  void SetUp() override {
    udpPort = FreeUdpPort();
    WriteControllerSettings(udpPort, false);
    GroupPageTest::SetUp();
    SetPanelWindowProvider(&program);
    FakeServiceOptions options;
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    service = std::make_unique<FakeService>(options);
    ASSERT_TRUE(service->Start());
  }

  void TearDown() override {
    service->Stop();
    GroupPageTest::TearDown();
  }

  // Generous limits: the tick runs every 250 ms, the service answers on its
  // own thread, and a loaded machine may be slow at both.
  static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) PumpEvents(50);
    return done();
  }

  // A group of ten units in the service's own model; the controller learns
  // it at the login.
  KRTUnitGroup* AddServiceGroup(uint32_t id) {
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x024B)));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A090000u + (id << 8) + 1));
    auto* group = new KRTUnitGroup(id, "test", 1, mac.get(), ip.get());
    group->SetName("Group " + std::to_string(id));
    service->Model()->AddUnitGroup(group);
    return group;
  }

  // The controller logged in anonymously, its page showing the groups.
  KRTRCDaemonConfigPanel* LogIn(int groups) {
    if (!PumpUntil([&] { return ListedRows(*window).size() == 1; })) return nullptr;
    LogInAnonymouslyWhenAsked(hook, service->TcpPort());
    wxCommandEvent none(wxEVT_NULL, 0);
    Row(0)->OnConnect(none);
    hook.OnOtherDialog(nullptr);
    if (!PumpUntil([&] { return Page(0) && GridOf(Page(0))->GetNumberRows() == groups; })) return nullptr;
    return Page(0);
  }

  static wxString Text(const wxStaticTextBase* value) { return value->GetLabelText(); }

  uint16_t udpPort = 0;
  ProgramWindows program;
  MessageBoxHook hook;
  std::unique_ptr<FakeService> service;
};

TEST_F(ViewsServiceTest, NtpWindowShowsTheServersAnswer) {
  KRTUnitGroup* group = AddServiceGroup(3);
  KRTNTPServer* server = group->GetUnit(1)->GetNTPServer();
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.9", kKRTParseIPv4));
  server->GetAddress()->Assign(address.get());
  server->SetStratum(1);
  server->SetRefId(0x47505300);  // "GPS"
  server->SetRootDelay(1500);
  KRTRCDaemonConfigPanel* page = LogIn(1);
  ASSERT_NE(page, nullptr);
  Select(page, {0});
  ClickTool(page, kBtnStatusDetails);
  auto* status = dynamic_cast<KRTRCStatusDetailsDialog*>(page->GetStatusWindows().at(0)->GetWindow());
  EXPECT_EQ(StatusDetailsTestAccess::NtpChoice(*status)->GetCount(), 10u);
  // Unit 0 learnt nothing; the tick draws that.
  ASSERT_TRUE(PumpUntil([&] { return Text(StatusDetailsTestAccess::NtpValue(*status, kNtpAddress)) == "-"; }));

  wxMouseEvent up(wxEVT_LEFT_UP);
  StatusDetailsTestAccess::NtpRightArrow(*status)->GetEventHandler()->ProcessEvent(up);
  ASSERT_TRUE(PumpUntil([&] { return Text(StatusDetailsTestAccess::NtpValue(*status, kNtpAddress)) == "10.0.0.9"; }));
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpReferenceId)), "GPS");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpRootDelay)), "1500us");
  EXPECT_GE(service->CountFrames(kKRTMsgRequestNTPUnitDetails), 1u);
}

TEST_F(ViewsServiceTest, PtpWindowShowsCountsPortStateAndMasters) {
  KRTUnitGroup* group = AddServiceGroup(4);
  group->SetKind(kKRTKindPTP);
  group->GetPTPParams()->SetTransmissionType(0);
  group->GetPTPParams()->SetClockMode(2);
  const uint32_t counts[kKRTPortStateCount] = {0, 0, 1, 0, 0, 0, 0, 2, 7};
  group->SetPortStateCounts(counts);
  KRTUnit* unit = group->GetUnit(0);
  unit->SetPortState(8);
  for (uint32_t last : {1u, 2u}) {
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000900u + last));
    auto* master = new KRTPTPUnicastControlledMaster(address.get(), 1);
    master->SetRecommendations(last * 10);
    unit->AddControlledMaster(master);
  }
  KRTRCDaemonConfigPanel* page = LogIn(1);
  ASSERT_NE(page, nullptr);
  Select(page, {0});
  ClickTool(page, kBtnStatusDetails);
  auto* status = dynamic_cast<KRTRCStatusDetailsDialog*>(page->GetStatusWindows().at(0)->GetWindow());
  ASSERT_TRUE(StatusDetailsTestAccess::Parts(*status).controlledMaster);
  ASSERT_TRUE(PumpUntil([&] { return StatusDetailsTestAccess::MasterList(*status)->GetItemCount() == 2; }));
  EXPECT_EQ(StatusDetailsTestAccess::MasterList(*status)->GetItemText(1, 1), "10.0.9.2");
  EXPECT_EQ(StatusDetailsTestAccess::MasterList(*status)->GetItemText(1, 5), "20");
  EXPECT_EQ(Text(StatusDetailsTestAccess::PortStateValue(*status)), "Slave");
  ASSERT_TRUE(PumpUntil([&] { return Text(StatusDetailsTestAccess::PortStateCountValue(*status, 8)) == "7"; }));
  EXPECT_EQ(Text(StatusDetailsTestAccess::PortStateCountValue(*status, 7)), "2");
  EXPECT_EQ(Text(StatusDetailsTestAccess::PortStateCountValue(*status, 2)), "1");
  EXPECT_GE(service->CountFrames(kKRTMsgRequestPortStateCounts), 1u);
}

TEST_F(ViewsServiceTest, SummaryShowsTheServicesStatistics) {
  KRTUnitGroup* group = AddServiceGroup(5);
  group->GetStats()->SetElapsed(3725000000);
  group->GetNTPStats()->SetRequestsSent(7450);
  group->GetNTPStats()->SetResponsesReceived(3725);
  KRTRCDaemonConfigPanel* page = LogIn(1);
  ASSERT_NE(page, nullptr);
  ClickTool(page, kBtnStatisticsSummary);  // no row selected: the whole service
  auto* summary = dynamic_cast<KRTRCStatsSummaryDialog*>(page->GetSummaryWindows().at(0)->GetWindow());
  const auto figure = [&](SummaryFigure which) {
    return StatsSummaryTestAccess::Figure(*summary, which)->GetLabelText();
  };
  ASSERT_TRUE(PumpUntil([&] { return figure(kSummaryRuntime) == "01:02:05"; }));
  EXPECT_EQ(figure(kSummarySentAverage), "2");
  EXPECT_EQ(figure(kSummaryReceivedAverage), "1");
  EXPECT_EQ(figure(kSummaryUnits), "0");  // stopped
  EXPECT_GE(service->CountFrames(kKRTMsgRequestStatistics), 1u);
}

// Steady traffic gives steady figures of a second, though the groups'
// answers come at different moments of it: each redraw after the first
// answers is within 1 % of the traffic, and of the one before.
TEST_F(ViewsServiceTest, SummaryOfSteadyTrafficHoldsStill) {
  for (uint32_t id = 1; id <= 4; ++id) AddServiceGroup(id)->SetRunning(true);
  service->SetFixedRates(255000, 650000);
  KRTRCDaemonConfigPanel* page = LogIn(4);
  ASSERT_NE(page, nullptr);
  ClickTool(page, kBtnStatisticsSummary);
  auto* summary = dynamic_cast<KRTRCStatsSummaryDialog*>(page->GetSummaryWindows().at(0)->GetWindow());
  const auto figure = [&](SummaryFigure which) {
    return std::stod(StatsSummaryTestAccess::Figure(*summary, which)->GetLabelText().ToStdString());
  };
  std::vector<double> sent, received;
  wxString runtime = StatsSummaryTestAccess::Figure(*summary, kSummaryRuntime)->GetLabelText();
  // The first redraws come before every group has answered twice.
  int redraws = 0;
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (sent.size() == 6) return true;
        const wxString now = StatsSummaryTestAccess::Figure(*summary, kSummaryRuntime)->GetLabelText();
        if (now == runtime) return false;
        runtime = now;
        if (++redraws > 3) {
          sent.push_back(figure(kSummarySentLastSecond));
          received.push_back(figure(kSummaryReceivedLastSecond));
        }
        return sent.size() == 6;
      },
      30000ms));
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_NEAR(sent[i], 1020000, 10200) << i;
    EXPECT_NEAR(received[i], 2600000, 26000) << i;
    if (i > 0) {
      EXPECT_NEAR(sent[i], sent[i - 1], sent[i - 1] / 100) << i;
    }
  }
}

// A status window closes when its group goes, however it goes: the
// service deletes it, or deletes it and sends a new group of the same id
// (what a reload elsewhere looks like). A group the service only updates
// keeps its window.
TEST_F(ViewsServiceTest, StatusWindowsCloseWhenTheirGroupGoes) {
  for (uint32_t id : {3u, 4u, 5u}) AddServiceGroup(id);
  KRTRCDaemonConfigPanel* page = LogIn(3);
  ASSERT_NE(page, nullptr);
  std::vector<wxWeakRef<wxWindow>> windows;
  for (int row = 0; row < 3; ++row) {
    Select(page, {row});
    ClickTool(page, kBtnStatusDetails);
    windows.emplace_back(page->GetStatusWindows().back()->GetWindow());
  }
  ASSERT_EQ(page->GetStatusWindows().size(), 3u);
  KRTDaemon* own = service->Model();
  KRTRef<KRTUnitGroup> three = KRTRef<KRTUnitGroup>::Share(own->FindUnitGroupById(3));
  KRTRef<KRTUnitGroup> four = KRTRef<KRTUnitGroup>::Share(own->FindUnitGroupById(4));
  KRTRef<KRTUnitGroup> five = KRTRef<KRTUnitGroup>::Share(own->FindUnitGroupById(5));

  service->Send(kKRTMsgDeleteUnitGroup, three.get());
  ASSERT_TRUE(PumpUntil([&] { return !windows[0]; }));
  EXPECT_TRUE(windows[1] && windows[2]);

  five->SetName("renamed");
  service->Send(kKRTMsgUnitGroup, five.get());  // an update of the same group
  service->Send(kKRTMsgDeleteUnitGroup, four.get());
  service->Send(kKRTMsgUnitGroup, four.get());  // a new group of the old id
  ASSERT_TRUE(PumpUntil([&] { return !windows[1]; }));
  ASSERT_TRUE(PumpUntil([&] { return GridOf(page)->GetNumberRows() == 2; }));
  PumpEvents(600);  // ticks after the update
  EXPECT_TRUE(windows[2]);
  EXPECT_EQ(page->GetStatusWindows().size(), 1u);
}

}  // namespace
