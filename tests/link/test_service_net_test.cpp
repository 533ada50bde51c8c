// krt_testsvc as the controller's link meets it: announced on the
// controller's port with its users, a login with one of them, its interface
// and groups after the login.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fakesvc/FakeService.h"
#include "fakesvc/TestServiceModel.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/TimeOfDay.h"
#include "support/ControllerHome.h"

namespace {

using namespace std::chrono_literals;
using ConnectionRef = KRTRef<KRTRemoteConnection>;
using Clock = std::chrono::steady_clock;

uint64_t MicrosSince(Clock::time_point then) {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - then).count());
}

class TestServiceTest : public testing::Test {
 protected:
  void SetUp() override { link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl()); }
  void TearDown() override { link->Shutdown(); }

  // The program's service with its announcements on the controller's port
  // and its TCP port left to the system.
  std::unique_ptr<FakeService> Start(TestServiceSettings settings) {
    settings.announcePort = home.UdpPort();
    FakeServiceOptions options = MakeTestServiceOptions(settings);
    options.tcpPort = 0;
    auto service = std::make_unique<FakeService>(options);
    FillTestServiceModel(*service->Model(), settings);
    EXPECT_TRUE(service->Start());
    return service;
  }

  ConnectionRef Discovered() {
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny));
    ConnectionRef found;
    WaitUntil([&] { return bool(found = ConnectionRef::Adopt(link->FindConnection(address.get()))); }, 5s);
    return found;
  }

  ControllerHome home;
  KRTRef<KRTRemoteControl> link;
};

TEST_F(TestServiceTest, AnnouncedUserLogsInAndGetsTheGroups) {
  TestServiceSettings settings;
  settings.users = {{"demo", "demo pass"}, {"eve", "x"}};
  settings.groups = 3;
  auto service = Start(settings);
  ConnectionRef connection = Discovered();
  ASSERT_TRUE(connection);
  KRTDaemon* daemon = connection->GetDaemon();
  ASSERT_TRUE(WaitUntil([&] { return daemon->GetUserCount() == 2; }, 3s));
  EXPECT_EQ(daemon->GetTcpPort(), service->TcpPort());
  EXPECT_EQ(daemon->GetAnonymousLogin(), 0);
  {
    KRTLock hold(daemon);
    KRTRemoteUser* demo = daemon->FindUserByName("demo");
    ASSERT_NE(demo, nullptr) << "the announced names are read with the same key";
    EXPECT_EQ(demo->GetRole(), kKRTRoleAdministrator);
    EXPECT_EQ(demo->GetPrivate(), 0) << "public: the connect dialog lists it";
  }

  auto wrong = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("demo", kKRTRoleAdministrator, 0, "demo", 0));
  connection->SetUser(wrong.get());
  EXPECT_EQ(connection->Connect(0, service->TcpPort()), 0);
  connection->WaitForThreadEnd();

  auto demo = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("demo", kKRTRoleAdministrator, 0, "demo pass", 0));
  connection->SetUser(demo.get());
  ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
  ASSERT_TRUE(WaitUntil([&] { return daemon->GetUnitGroupCount() == 3 && daemon->GetInterfaceCount() == 1; }, 3s));
  KRTLock hold(daemon);
  EXPECT_EQ(daemon->GetInterface(0)->GetName(), "eth0");
  for (uint32_t i = 0; i < 3; ++i) {
    KRTUnitGroup* group = daemon->GetUnitGroup(i);
    EXPECT_EQ(group->GetInterfaceIndex(), uint32_t(daemon->GetInterface(0)->GetIndex()));
    EXPECT_EQ(group->GetKind(), i % 2 ? kKRTKindPTP : kKRTKindNTP);
    EXPECT_EQ(group->GetUnitCount(), 10u);
    EXPECT_EQ(group->GetOwner(), "demo");
  }
}

TEST_F(TestServiceTest, ReportsTheVersionAndLoginKindItWasGiven) {
  TestServiceSettings settings;
  settings.anonymous = true;
  settings.major = 2;
  settings.minor = 1;
  settings.patch = 7;
  auto service = Start(settings);
  ConnectionRef connection = Discovered();
  ASSERT_TRUE(connection);
  KRTDaemon* daemon = connection->GetDaemon();
  ASSERT_TRUE(WaitUntil([&] { return daemon->GetVersionMinor() == 1; }, 3s));
  EXPECT_EQ(daemon->GetVersionPatch(), 7);
  EXPECT_EQ(daemon->GetAnonymousLogin(), 1);
  EXPECT_EQ(daemon->GetUserCount(), 0u);
}

// A group started from the program shows the time since that start, not
// since it was made (an hour before, on a service that has run that long),
// and the service's runtime in its records counts from its own start.
TEST_F(TestServiceTest, RuntimesCountFromTheStarts) {
  TestServiceSettings settings;
  settings.anonymous = true;
  settings.groups = 1;
  const auto serviceStarted = Clock::now();
  auto service = Start(settings);
  KRTTimeOfDay hourAgo;
  GetCurrentTimeOfDay(&hourAgo);
  hourAgo.seconds -= 3600;
  for (KRTStats* stats : service->Model()->GetUnitGroup(0)->GetAllStats()) stats->SetStartTime(hourAgo);
  ConnectionRef connection = Discovered();
  ASSERT_TRUE(connection);
  ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
  KRTDaemon* daemon = connection->GetDaemon();
  ASSERT_TRUE(WaitUntil([&] { return daemon->GetUnitGroupCount() == 1; }, 3s));
  KRTRef<KRTUnitGroup> group;
  {
    KRTLock hold(daemon);
    group = KRTRef<KRTUnitGroup>::Share(daemon->GetUnitGroup(0));
  }
  const uint64_t firstRuntime = daemon->GetRuntime();
  EXPECT_GT(firstRuntime, 0u);
  EXPECT_LE(firstRuntime, MicrosSince(serviceStarted));

  const auto started = Clock::now();
  connection->QueueCommand(kKRTMsgStartUnitGroup, group.get());
  ASSERT_TRUE(WaitUntil([&] { return group->IsRunning(); }, 3s));
  std::this_thread::sleep_for(300ms);
  connection->QueueStatisticsRequests({group});
  // A probe of the link may have asked just after the start. The service
  // stamps from the wall clock: a few milliseconds either way.
  ASSERT_TRUE(WaitUntil([&] { return group->GetStats()->GetElapsed() >= 290000u; }, 3s))
      << group->GetStats()->GetElapsed();
  EXPECT_LE(group->GetStats()->GetElapsed(), MicrosSince(started) + 10000u);

  // Its records come once a second.
  ASSERT_TRUE(WaitUntil([&] { return daemon->GetRuntime() > firstRuntime; }, 3s));
  KRTLock hold(daemon);  // the status bar's seconds are of the same record
  EXPECT_LE(daemon->GetRuntime(), MicrosSince(serviceStarted));
  EXPECT_EQ(daemon->GetRuntimeSeconds(), daemon->GetRuntime() / 1000000);
}

}  // namespace
