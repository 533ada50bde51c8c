// A service alive but slow to read: it is kept, and every command the user
// gave reaches it, the program holding what the service has not read in
// its own queue; one that reads nothing for long while commands wait is
// said to; a logout waits for everything while the service reads; and a
// connection that ends with the user's commands unsent (the close's
// deadline, a silent service, a broken socket) says exactly how many:
// what reached the service and what was said not sent add up to what was
// given, and its source port is free for the next login at once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTTCPSock.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/FlowClockTestAccess.h"
#include "support/FlowSettle.h"
#include "support/LoopbackPorts.h"
#include "support/StandingClockTestAccess.h"

namespace slow_service_net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Stops for many groups: far more than the sockets' buffers between the two
// hold, so that most wait in the connection's queue.
constexpr uint32_t kStops = 20000;
// What the window and the service's small receive buffer hold of them at
// most: the window's least, twice over.
constexpr uint32_t kHeldOutside = 2 * flow::kMinWindowBytes / 16;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// Logged in to a service whose socket takes little at a time.
class SlowService : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeServiceOptions options;
    options.keepFrames = false;
    options.receiveBufferBytes = 4096;
    service = std::make_unique<FakeService>(options);
    // The group the stops are for, which the service reports at the login.
    auto mac = Addr("02:00:00:00:01:00"), ip = Addr("10.7.0.1");
    service->Model()->AddUnitGroup(new KRTUnitGroup(1, "tests", 1, mac.get(), ip.get()));
    ASSERT_TRUE(service->Start());
    ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
    ASSERT_TRUE(service->WaitForFrame(kKRTMsgRequestConfiguration, 2s));
    ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == 1; }, 5s));
    group = KRTRef<KRTUnitGroup>::Share(connection->GetDaemon()->GetUnitGroup(0));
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
// the connection says since when the service read nothing and how many of
// the user's commands wait; of them, no more than the window went into the
// socket.
TEST_F(SlowService, ASlowReaderGetsEveryCommand) {
  HeldStandingClock held;
  StopReading();
  QueueStops();
  ASSERT_TRUE(WaitUntil([&] { return connection->GetSendStanding().stalledSinceMicros != 0; }, 5s));
  {
    // A minute on the flow's clock: no rule of it ends the connection.
    HeldFlowClock heldFlow;
    std::this_thread::sleep_for(500ms);
    FlowClockTestAccess::Advance(60s);
    ConnectionTestAccess::Wake(*connection);
    std::this_thread::sleep_for(500ms);
  }
  EXPECT_GE(ConnectionTestAccess::Waiting(*connection), kStops - kHeldOutside) << "held in the program";
  StandingClockTestAccess::Advance(31'000'000);
  const KRTRemoteConnection::SendStanding stalled = connection->GetSendStanding();
  EXPECT_GE(StandingClock::NowMicros() - stalled.stalledSinceMicros, 30'000'000);
  EXPECT_GE(stalled.commandsNotReached, kStops - kHeldOutside) << "all but what its system took";
  EXPECT_EQ(stalled.commandsNotReached + stalled.commandsHeld, kStops);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);

  service->SetReading(true);
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgStopUnitGroup, 60s, kStops)) << service->CountFrames(kKRTMsgStopUnitGroup);
  EXPECT_TRUE(WaitUntil(
      [&] {
        const KRTRemoteConnection::SendStanding standing = connection->GetSendStanding();
        return standing.commandsNotReached + standing.commandsHeld == 0;
      },
      5s));
  EXPECT_EQ(connection->GetSendStanding().stalledSinceMicros, 0);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
  EXPECT_FALSE(connection->TakeEnding());
}

// A logout goes behind the user's commands for as long as the service
// reads them: every one arrives, then the goodbye, and nothing is said.
TEST_F(SlowService, ALogoutSendsEveryCommandFirstWhileTheServiceReads) {
  constexpr uint32_t kSome = 4000;
  service->SetSlowReading(500us, {kKRTMsgStopUnitGroup});
  for (uint32_t i = 0; i < kSome; ++i) connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
  std::this_thread::sleep_for(300ms);
  connection->Disconnect(false);
  ASSERT_TRUE(WaitUntil([&] { return !connection->IsThreadRunning(); }, 30s));
  EXPECT_EQ(service->CountFrames(kKRTMsgStopUnitGroup), kSome);
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgDisconnect, 1s));
  EXPECT_FALSE(connection->TakeEnding());
}

// The close's deadline ends a connection whose service reads slowly in
// time; the count it gives is exact once the service has read what its
// system took.
TEST_F(SlowService, TheClosesDeadlineCountsExactly) {
  service->SetSlowReading(500us, {kKRTMsgStopUnitGroup});
  QueueStops();
  std::this_thread::sleep_for(500ms);
  const Clock::time_point asked = Clock::now();
  connection->Disconnect(false);
  connection->EndBy(asked + 1s);
  ASSERT_TRUE(connection->WaitForThreadEnd());
  EXPECT_LE(Clock::now() - asked, 2s);
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  EXPECT_GT(ending.notReached, 0u);
  EXPECT_FALSE(connection->TakeEnding()) << "told once";
  EXPECT_TRUE(service->WaitForOpenConnections(0, 10s));
  EXPECT_EQ(service->CountFrames(kKRTMsgStopUnitGroup) + ending.notReached, kStops);
}

// A service that reads nothing and sends nothing shows no life: the
// goodbye behind its stops ends the connection without them once it has
// shown none for long, counted exactly: what its system took, it reads
// later; nothing more of the connection reaches it.
// The next login from the same source port succeeds at once.
TEST_F(SlowService, ASilentServiceEndsTheLogoutWithAnExactCountAndAFreePort) {
  StopReading();
  QueueStops();
  std::this_thread::sleep_for(500ms);
  HeldStandingClock held;
  connection->Disconnect(false);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(connection->IsThreadRunning()) << "heard a moment ago";
  StandingClockTestAccess::Advance(kKRTSilenceLimitMicros + 100'000);
  ConnectionTestAccess::Wake(*connection);
  ASSERT_TRUE(WaitUntil([&] { return !connection->IsThreadRunning(); }, 5s)) << "silent: left as the silence rule says";
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  EXPECT_GE(ending.notReached, kStops - kHeldOutside);
  service->SetReading(true);
  EXPECT_TRUE(service->WaitForOpenConnections(0, 10s));
  EXPECT_EQ(service->CountFrames(kKRTMsgStopUnitGroup) + ending.notReached, kStops);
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
  EXPECT_GT(ending.notReached, kStops / 2);
  EXPECT_LE(ending.notReached, kStops);
  EXPECT_EQ(connection->GetSendStanding().commandsNotReached, 0u) << "the queues were emptied";
}

// A status window asks for its unit every half second: while the service
// reads nothing, one such request waits, not one for every time it asked.
TEST_F(SlowService, AWindowsRepeatedRequestsWaitOneOfAKind) {
  StopReading();
  QueueStops();
  // Once the sockets between the two are full, the queue stands still.
  size_t before = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const size_t waiting = ConnectionTestAccess::Waiting(*connection);
        std::this_thread::sleep_for(300ms);
        before = ConnectionTestAccess::Waiting(*connection);
        return waiting == before;
      },
      10s));
  for (int tick = 0; tick < 100; ++tick) {
    connection->QueueCommand(kKRTMsgRequestPortStateCounts, group.get());
    connection->QueueCommand(kKRTMsgRequestNTPUnitDetails, group->GetUnit(0));
  }
  EXPECT_EQ(ConnectionTestAccess::Waiting(*connection), before + 2);
  service->SetReading(true);
  ASSERT_TRUE(service->WaitForFrame(kKRTMsgRequestNTPUnitDetails, 60s));
  EXPECT_TRUE(service->WaitForFrame(kKRTMsgRequestPortStateCounts, 5s));
  EXPECT_EQ(service->CountFrames(kKRTMsgRequestPortStateCounts), 1u);
  // Asked again and again while its answer is on its way and not late, it
  // is merged into it: the service reads it once. The flow's clock held, so
  // that it never turns late; the service answers no unit details now, so
  // that its answer stays on its way.
  ASSERT_TRUE(WaitUntil([&] { return service->WhatIsLeft().empty(); }, 60s)) << service->WhatIsLeft();
  service->SetUnitDetailsAnswers(false);
  HeldFlowClock held;
  const size_t asked = service->CountFrames(kKRTMsgRequestNTPUnitDetails);
  for (int tick = 0; tick < 20; ++tick) {
    connection->QueueCommand(kKRTMsgRequestNTPUnitDetails, group->GetUnit(0));
    ASSERT_TRUE(SettleAtTheClock(*connection, *service));
  }
  EXPECT_EQ(service->CountFrames(kKRTMsgRequestNTPUnitDetails), asked + 1);
}

// The program logs in from a fixed source port. A connection that ended
// with bytes its service had not taken leaves that port free at once; a
// port another connection still holds fails the login, saying so.
TEST(SourcePort, IsFreeAtOnceAfterAnEndingWithUnsentBytes) {
  FakeServiceOptions options;
  options.keepFrames = false;
  options.receiveBufferBytes = 4096;
  FakeService service(options);
  ASSERT_TRUE(service.Start());
  const uint16_t sourcePort = FreeLoopbackPort(SOCK_STREAM);
  auto connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(0).get(), Addr("127.0.0.1").get(), nullptr, 0));
  ASSERT_EQ(connection->Connect(sourcePort, service.TcpPort()), 1);
  service.SetReading(false);
  service.SendFrames({});
  auto mac = Addr("02:00:00:00:01:00"), ip = Addr("10.7.0.1");
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(1, "tests", 1, mac.get(), ip.get()));
  // Group definitions: large enough that the service's system cannot take
  // the window.
  for (int i = 0; i < 200; ++i) connection->QueueCommand(kKRTMsgUnitGroup, group.get());
  std::this_thread::sleep_for(300ms);
  connection->Disconnect(false);
  connection->EndBy(Clock::now());
  ASSERT_TRUE(connection->WaitForThreadEnd());
  EXPECT_GT(connection->TakeEnding().notReached, 0u);
  service.SetReading(true);
  EXPECT_EQ(connection->Connect(sourcePort, service.TcpPort()), 1);
  EXPECT_EQ(connection->GetConnectFailure(), KRTRemoteConnection::ConnectFailure::kNone);
  connection->Disconnect(true);

  // Another connection from that port to the service, standing.
  auto holder = KRTRef<KRTTCPSock>::Adopt(new KRTTCPSock(Addr("127.0.0.1").get(), sourcePort));
  ASSERT_EQ(holder->Connect(Addr("127.0.0.1").get(), service.TcpPort(), 2000), kKRTStatusSuccess);
  EXPECT_EQ(connection->Connect(sourcePort, service.TcpPort()), 0);
  EXPECT_EQ(connection->GetConnectFailure(), KRTRemoteConnection::ConnectFailure::kPortHeld);
}

}  // namespace
}  // namespace slow_service_net_test
