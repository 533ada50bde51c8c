// The connection thread sleeps while nothing may go. A service whose system
// takes nothing more (it stopped reading, its buffer is full) while the
// user's commands wait: on a held clock moved past every rule's moment (the
// read bound's growth, the probes' whiles, the looks at what was taken, the
// goodbye that goes ahead of a logout's deadline), the thread takes next to
// no CPU, where a rule that named a moment already passed would have it
// wait 0 ms again and again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "fakesvc/FakeService.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"
#include "support/ConnectionThreadsUsed.h"
#include "support/ControllerHome.h"
#include "support/FlowClockTestAccess.h"
#include "support/WaitUntil.h"

namespace flow_wait_net_test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kStops = 20000;
// What a thread that sleeps uses of a second at most, with room for a
// sanitizer's and a busy machine's share; one that never sleeps uses it all.
constexpr std::chrono::milliseconds kAsleep{150};

// Logged in to a service of a few groups with a small receive buffer, which
// stops reading but goes on sending its records, 20,000 stops queued: once
// the sockets between the two are full, its system takes nothing more.
class StalledService : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeServiceOptions options;
    options.keepFrames = false;
    options.receiveBufferBytes = 16 * 1024;
    options.tcpDaemonRecords = true;
    options.tcpDaemonRecordIntervalMs = 100;
    service = std::make_unique<FakeService>(options);
    {
      KRTDaemon* model = service->Model();
      KRTLock hold(model);
      for (uint32_t id = 1; id <= 10; ++id) {
        auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id * 16, 0x0200));
        auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id * 16));
        model->AddUnitGroup(new KRTUnitGroup(id, "tests", 1, mac.get(), ip.get()));
      }
    }
    ASSERT_TRUE(service->Start());
    ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
    KRTDaemon* model = connection->GetDaemon();
    ASSERT_TRUE(WaitUntil([&] { return model->GetUnitGroupCount() == 10; }, 10s));
    KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Share(model->GetUnitGroup(0));
    service->SetReading(false);
    service->SendFrames({});
    for (uint32_t i = 0; i < kStops; ++i) connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
    // Once the sockets between the two are full, the queue stands still.
    size_t waiting = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const size_t before = ConnectionTestAccess::Waiting(*connection);
          std::this_thread::sleep_for(300ms);
          waiting = ConnectionTestAccess::Waiting(*connection);
          return waiting == before;
        },
        10s));
    ASSERT_GT(waiting, 0u);
  }
  void TearDown() override {
    if (connection->IsThreadRunning()) connection->Disconnect(true);
  }

  // The flow's clock moved on by `span` in steps, the thread woken at each
  // as its own wait's end would wake it.
  void Pass(std::chrono::milliseconds span) {
    for (std::chrono::milliseconds passed{0}; passed < span; passed += 1s) {
      FlowClockTestAccess::Advance(std::min<std::chrono::milliseconds>(1s, span - passed));
      ConnectionTestAccess::Wake(*connection);
      std::this_thread::sleep_for(20ms);
    }
  }
  // What the connection thread uses over a second of real time.
  static ConnectionThreadsUsed UseOverASecond() {
    const ConnectionThreadsUsed before = ConnectionThreadsUsed::Now();
    std::this_thread::sleep_for(1s);
    return ConnectionThreadsUsed::Now() - before;
  }
  // The ending, checked against what the service reads once it reads again:
  // what its system took, and nothing else.
  void ExpectEveryStopCounted() {
    const KRTRemoteConnection::Ending ending = connection->TakeEnding();
    service->SetReading(true);
    ASSERT_TRUE(service->WaitForOpenConnections(0, 20s));
    EXPECT_EQ(ending.notReached + ending.takenUnread, kStops);
    EXPECT_EQ(service->CountFrames(kKRTMsgStopUnitGroup), ending.takenUnread);
  }

  std::unique_ptr<FakeService> service;
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(0).get(),
                              KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny)).get(), nullptr, 0));
};

TEST_F(StalledService, TheThreadSleepsPastEveryRulesMoment) {
  HeldFlowClock held;
  Pass(30s);
  const ConnectionThreadsUsed use = UseOverASecond();
  EXPECT_LT(use.cpu, kAsleep);
  EXPECT_LE(use.wakeUps, 40) << "its records, ten a second, and the looks at what was taken";
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
  connection->Disconnect(false);
  Pass(flow::kLogoutLimit);
  ASSERT_TRUE(connection->WaitForThreadEnd());
  ExpectEveryStopCounted();
}

// The goodbye goes ahead of what waits a while before a logout's deadline,
// though the outbox is not handed whole: the thread sleeps on, and the
// logout ends at its deadline.
TEST_F(StalledService, TheGoodbyeAheadOfADeadlineLeavesTheThreadAsleep) {
  HeldFlowClock held;
  connection->Disconnect(false);
  Pass(flow::kLogoutLimit - flow::kGoodbyeAheadBefore + 250ms);
  EXPECT_LT(UseOverASecond().cpu, kAsleep);
  EXPECT_TRUE(connection->IsThreadRunning()) << "not before its deadline";
  Pass(flow::kGoodbyeAheadBefore);
  ASSERT_TRUE(WaitUntil([&] { return !connection->IsThreadRunning(); }, 5s)) << "at its deadline";
  ExpectEveryStopCounted();
}

}  // namespace
}  // namespace flow_wait_net_test
