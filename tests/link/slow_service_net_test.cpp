// A service alive but slow to read: it is kept, and every command the user
// gave reaches it; one that takes nothing for long while commands wait is
// said to; and a connection that ends with the user's commands unsent
// (the goodbye overdue, a broken socket) says how many.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTUnit.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/StandingClockTestAccess.h"

namespace slow_service_net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Stops for many groups: far more than the sockets' buffers between the two
// hold, so that most wait in the connection's queue.
constexpr uint32_t kStops = 20000;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// Logged in to a service whose socket takes little at a time.
class SlowService : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeServiceOptions options;
    options.keepFrames = false;
    options.receiveBufferBytes = 4096;
    service = std::make_unique<FakeService>(options);
    ASSERT_TRUE(service->Start());
    ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
    ASSERT_TRUE(service->WaitForFrame(kKRTMsgRequestConfiguration, 2s));
    auto mac = Addr("02:00:00:00:01:00"), ip = Addr("10.7.0.1");
    group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(1, "tests", 1, mac.get(), ip.get()));
  }
  void TearDown() override { connection->Disconnect(true); }

  // The service reads nothing from now on; what it gets waits in the
  // sockets, and then in the connection.
  void StopReading() {
    service->SetReading(false);
    service->SendFrames({});  // its polls from now on leave the data unread
  }
  void QueueStops() {
    for (uint32_t i = 0; i < kStops; ++i) connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
  }

  std::unique_ptr<FakeService> service;
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(0).get(), Addr("127.0.0.1").get(), nullptr, 0));
  KRTRef<KRTUnitGroup> group;
};

// Seconds without reading are a service at work, not a dead one: longer
// than any send was ever allowed, every stop still arrives, and meanwhile
// the connection says since when the service took nothing and how many of
// the user's commands wait.
TEST_F(SlowService, ASlowReaderGetsEveryCommand) {
  HeldStandingClock held;
  StopReading();
  QueueStops();
  ASSERT_TRUE(WaitUntil([&] { return connection->GetSendStanding().stalledSinceMicros != 0; }, 5s));
  std::this_thread::sleep_for(4s);
  StandingClockTestAccess::Advance(31'000'000);
  const KRTRemoteConnection::SendStanding stalled = connection->GetSendStanding();
  EXPECT_GE(StandingClock::NowMicros() - stalled.stalledSinceMicros, 30'000'000);
  EXPECT_GT(stalled.userCommandsWaiting, kStops / 2);
  EXPECT_LE(stalled.userCommandsWaiting, kStops);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);

  service->SetReading(true);
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgStopUnitGroup, 60s, kStops)) << service->CountFrames(kKRTMsgStopUnitGroup);
  EXPECT_TRUE(WaitUntil([&] { return connection->GetSendStanding().userCommandsWaiting == 0; }, 5s));
  EXPECT_EQ(connection->GetSendStanding().stalledSinceMicros, 0);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
  EXPECT_FALSE(connection->TakeEnding());
}

// A goodbye behind thousands of stops the service does not take leaves the
// connection in its time, and the stops that did not go are counted, once.
TEST_F(SlowService, AnOverdueGoodbyeEndsTheConnectionAndCountsTheCommandsLeft) {
  StopReading();
  QueueStops();
  std::this_thread::sleep_for(500ms);
  const Clock::time_point asked = Clock::now();
  connection->Disconnect(false);
  ASSERT_TRUE(connection->WaitForThreadEnd());
  const auto took = Clock::now() - asked;
  EXPECT_GE(took, KRTRemoteConnection::kGoodbyeLimit - 100ms);
  EXPECT_LE(took, KRTRemoteConnection::kGoodbyeLimit + 2s);
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  EXPECT_FALSE(ending.outOfMemory);
  EXPECT_GT(ending.unsentCommands, kStops / 2);
  EXPECT_FALSE(connection->TakeEnding()) << "told once";
  // What the sockets had taken may still arrive; nothing counted twice.
  service->SetReading(true);
  std::this_thread::sleep_for(1s);
  EXPECT_LE(service->CountFrames(kKRTMsgStopUnitGroup) + ending.unsentCommands, kStops);
}

// The service goes while stops wait for it: the ending counts them, and
// not the program's own requests.
TEST_F(SlowService, ABrokenConnectionCountsTheCommandsLeft) {
  StopReading();
  QueueStops();
  connection->QueueCommand(kKRTMsgRequestAllUnitGroups, nullptr);
  connection->QueueStatisticsRequests({group});
  std::this_thread::sleep_for(500ms);
  service->CloseConnections();
  ASSERT_TRUE(connection->WaitForThreadEnd());
  EXPECT_EQ(connection->GetState(), kKRTStateOnline);
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  EXPECT_GT(ending.unsentCommands, kStops / 2);
  EXPECT_LE(ending.unsentCommands, kStops);
  EXPECT_EQ(connection->GetSendStanding().userCommandsWaiting, 0u) << "the queues were emptied";
}

// A status window asks for its unit every half second: while the service
// reads nothing, one such request waits, not one for every time it asked.
TEST_F(SlowService, AWindowsRepeatedRequestsWaitOneOfAKind) {
  StopReading();
  QueueStops();
  ASSERT_TRUE(WaitUntil([&] { return connection->GetSendStanding().stalledSinceMicros != 0; }, 5s));
  const size_t before = ConnectionTestAccess::Waiting(*connection);
  for (int tick = 0; tick < 100; ++tick) {
    connection->QueueCommand(kKRTMsgRequestPortStateCounts, group.get());
    connection->QueueCommand(kKRTMsgRequestNTPUnitDetails, group->GetUnit(0));
  }
  EXPECT_EQ(ConnectionTestAccess::Waiting(*connection), before + 2);
  service->SetReading(true);
  ASSERT_TRUE(service->WaitForFrame(kKRTMsgRequestNTPUnitDetails, 60s));
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgRequestPortStateCounts, 5s));
  // Once it has left, it may be asked again.
  connection->QueueCommand(kKRTMsgRequestNTPUnitDetails, group->GetUnit(0));
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgRequestNTPUnitDetails, 5s, 2));
  EXPECT_EQ(service->CountFrames(kKRTMsgRequestPortStateCounts), 1u);
}

}  // namespace
}  // namespace slow_service_net_test
