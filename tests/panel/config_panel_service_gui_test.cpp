// The unit-group page against a test service on loopback: the page comes
// with the login, shows the service's groups and statistics, and goes when
// the service falls silent.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/KRTNetIf.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/GroupPageControls.h"
#include "support/MainWindowFixture.h"
#include "support/PumpEvents.h"
#include "support/ServiceSession.h"

namespace {

using namespace std::chrono_literals;

class ConfigPanelServiceTest : public MainWindowTest {
 protected:
  void SetUp() override {
    WriteControllerSettings(FreeUdpPort(), false);
    OpenMainWindow();
    FakeServiceOptions options;
    options.tcpDaemonRecordIntervalMs = 500;
    service = std::make_unique<FakeService>(options);
    KRTDaemon* model = service->Model();
    model->SetAnonymousLogin(1);
    auto* netIf = new KRTNetIf("eth1", 3, "");
    netIf->AddAddress(new KRTNetAddr(0x0A000001u));  // an interface is reported with its first address
    model->InsertInterfaceSorted(netIf);
    for (uint32_t id : {7u, 8u}) {
      KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
      KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + (id << 8) + 1));
      model->AddUnitGroup(new KRTUnitGroup(id, "tester", 3, mac.get(), ip.get()));
    }
    ASSERT_TRUE(service->Start());
    service->SetTcpDaemonRecords(true);
  }

  void TearDown() override {
    MainWindowTest::TearDown();
    service.reset();
  }

  // Logs in anonymously the way a restored connection does, before the
  // first tick.
  KRTRemoteConnection* LogIn() {
    ServiceSetup setup;
    setup.address = "127.0.0.1";
    KRTRemoteConnection* connection = AddService(setup);
    EXPECT_EQ(connection->Connect(0, service->TcpPort()), 1);
    return connection;
  }

  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) PumpEvents(50);
    return done();
  }

  KRTRCDaemonConfigPanel* Page() const { return ListedRows(*window).empty() ? nullptr : ShownPage(0); }

  std::unique_ptr<FakeService> service;
};

TEST_F(ConfigPanelServiceTest, LoginBringsUpThePageWithTheServiceGroups) {
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return Page() && GridOf(Page())->GetNumberRows() == 2; }));
  KRTRCDaemonConfigPanel* page = Page();
  EXPECT_EQ(window->GetNotebook()->GetPage(1), page);
  EXPECT_EQ(window->GetNotebook()->GetPageText(1), "localhost");
  EXPECT_EQ(GridOf(page)->GetCellValue(0, kColId), "#7");
  EXPECT_EQ(GridOf(page)->GetCellValue(1, kColId), "#8");
  EXPECT_EQ(GridOf(page)->GetCellValue(0, kColOwner), "tester");
  // The interfaces come with the configuration, a live column follows them.
  EXPECT_TRUE(PumpUntil([&] { return GridOf(page)->GetCellValue(0, kColInterface) == "eth1"; }));
  EXPECT_EQ(UserTextOf(page)->GetLabel(), "User: Anonymous");
}

TEST_F(ConfigPanelServiceTest, StatisticsRepliesUpdateTheValues) {
  {
    KRTLock hold(service->Model());
    service->Model()->GetUnitGroup(0)->GetNTPStats()->SetRequestsSent(1500);
    service->Model()->GetUnitGroup(1)->GetNTPStats()->SetRequestsSent(500);
  }
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return Page() && GridOf(Page())->GetNumberRows() == 2; }));
  // The page asks once a second from its tick, so the window goes on
  // running while the requests are awaited; the replies land in the model
  // and the next refresh shows their sum.
  EXPECT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgRequestStatistics) >= 2; }));
  const wxString requestsSent = "2000 (";
  EXPECT_TRUE(PumpUntil([&] { return StatisticsValueOf(Page(), 6).StartsWith(requestsSent); }))
      << StatisticsValueOf(Page(), 6);
  GridOf(Page())->SelectRow(1);
  EXPECT_TRUE(PumpUntil([&] { return StatisticsValueOf(Page(), 6).StartsWith("500 ("); }));
  EXPECT_EQ(StatisticsTitleOf(Page()), "Unit Group 9 Statistics");
}

TEST_F(ConfigPanelServiceTest, SilenceRemovesThePage) {
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr; }));
  wxWeakRef<KRTRCDaemonConfigPanel> page(Page());
  service->SetSilent(true);
  ASSERT_TRUE(PumpUntil([&] { return Page() == nullptr; }, 8000ms));
  EXPECT_FALSE(page);
  EXPECT_EQ(window->GetNotebook()->GetPageCount(), 2u);
}

// Three services on 127.0.0.1 to .3: the first and the last log in, then the
// middle one. Its page goes between theirs, and the Overview lists the groups
// of the logged-in services in the order of the list.
TEST_F(ConfigPanelServiceTest, PagesAndOverviewFollowSeveralLogins) {
  std::vector<std::unique_ptr<FakeService>> more;
  for (const char* address : {"127.0.0.2", "127.0.0.3"}) {
    FakeServiceOptions options;
    options.bindAddress = address;
    options.tcpDaemonRecordIntervalMs = 500;
    more.push_back(std::make_unique<FakeService>(options));
    KRTDaemon* model = more.back()->Model();
    model->SetAnonymousLogin(1);
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(9u << 8, uint16_t(0x0200)));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000901u));
    model->AddUnitGroup(new KRTUnitGroup(9, "tester", 3, mac.get(), ip.get()));
    ASSERT_TRUE(more.back()->Start());
    more.back()->SetTcpDaemonRecords(true);
  }
  const auto add = [&](const char* address) {
    ServiceSetup setup;
    setup.address = address;
    return AddService(setup);
  };
  KRTRemoteConnection* first = add("127.0.0.1");
  KRTRemoteConnection* middle = add("127.0.0.2");
  KRTRemoteConnection* last = add("127.0.0.3");
  EXPECT_EQ(first->Connect(0, service->TcpPort()), 1);
  EXPECT_EQ(last->Connect(0, more[1]->TcpPort()), 1);
  krtNotebook* notebook = window->GetNotebook();
  const auto pageOf = [&](size_t row) -> KRTRCDaemonConfigPanel* {
    return ListedRows(*window).size() > row ? Row(row)->GetConfigPanel() : nullptr;  // rows come with the tick
  };
  ASSERT_TRUE(PumpUntil([&] { return pageOf(0) && pageOf(2); }));
  ASSERT_EQ(notebook->GetPageCount(), 4u);
  EXPECT_EQ(notebook->GetPage(1), pageOf(0));
  EXPECT_EQ(notebook->GetPage(2), pageOf(2));
  EXPECT_EQ(notebook->GetPageText(2), "127.0.0.3");

  KRTRCDaemonConfigPanel* overview = OverviewPage(*window);
  notebook->SetSelection(notebook->GetPageCount() - 1);  // from now on it refreshes on the tick
  const auto daemonColumn = [&] {
    std::vector<std::string> texts;
    for (int r = 0; r < GridOf(overview)->GetNumberRows(); ++r)
      texts.push_back(GridOf(overview)->GetCellValue(r, kColDaemon).utf8_string());
    return texts;
  };
  using Texts = std::vector<std::string>;
  EXPECT_TRUE(PumpUntil([&] { return daemonColumn() == Texts{"localhost", "localhost", "127.0.0.3"}; }));

  EXPECT_EQ(middle->Connect(0, more[0]->TcpPort()), 1);
  ASSERT_TRUE(PumpUntil([&] { return pageOf(1) != nullptr; }));
  ASSERT_EQ(notebook->GetPageCount(), 5u);
  EXPECT_EQ(notebook->GetPage(2), pageOf(1));
  EXPECT_EQ(notebook->GetPageText(2), "127.0.0.2");
  EXPECT_EQ(notebook->GetPage(3), pageOf(2));
  EXPECT_EQ(notebook->GetPage(4), overview);
  EXPECT_TRUE(PumpUntil(
      [&] { return daemonColumn() == Texts{"localhost", "localhost", "127.0.0.2", "127.0.0.3"}; }));
}

}  // namespace
