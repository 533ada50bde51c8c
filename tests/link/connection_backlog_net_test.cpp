// A connection with a backlog of statistics requests, as a service with
// thousands of groups gives it: the service is still read and heard, the
// user's commands and the goodbye go first, and no group is asked twice
// before its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "link/StatisticsRequests.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "model/TimeOfDay.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/StandingClockTestAccess.h"

namespace connection_backlog_net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using GroupList = std::vector<KRTRef<KRTUnitGroup>>;

// More requests than the connection sends in a few seconds.
constexpr uint32_t kBacklog = 5 * kKRTStatisticsRequestsPerSecond;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// Groups with ids from `first` on, as the editor proposes them.
GroupList Groups(uint32_t first, uint32_t count) {
  GroupList groups;
  for (uint32_t id = first; id < first + count; ++id) {
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id, 0x0200));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
    groups.push_back(KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "tests", 1, mac.get(), ip.get())));
  }
  return groups;
}

// Microseconds since the service was last heard from, as the tick counts them.
int64_t Silence(KRTRemoteConnection& connection) {
  return StandingClock::NowMicros() - connection.GetLastHeardMicros();
}

// Logged in to a test service that holds group 1 and sends nothing of its
// own accord but answers: no announcements, no daemon records after the
// login's. The program's model holds the backlog's groups too (groups
// another controller added, say), which the service does not answer for.
class Backlog : public ::testing::Test {
 protected:
  void SetUp() override {
    service.Model()->AddUnitGroup(Groups(1, 1)[0].Detach());
    ASSERT_TRUE(service.Start());
    ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
    ASSERT_TRUE(service.WaitForFrame(kKRTMsgRequestConfiguration, 2s));
    ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == 1; }, 5s));
    KRTDaemon* model = connection->GetDaemon();
    KRTLock hold(model);
    for (const GroupList& list : {Groups(2, 2), backlog}) {
      for (const KRTRef<KRTUnitGroup>& group : list) {
        group->AddRef();  // the model's own
        model->AddUnitGroup(group.get());
      }
    }
    service.ClearFrames();
  }
  void TearDown() override { connection->Disconnect(true); }

  // The ids of the service's received frames of `type`, in order.
  std::vector<uint32_t> IdsReceived(uint16_t type) const {
    std::vector<uint32_t> ids;
    for (const FakeFrame& frame : service.Frames()) {
      if (frame.type == type && frame.payload.size() >= 4)
        ids.push_back(uint32_t(frame.payload[0]) << 24 | frame.payload[1] << 16 | frame.payload[2] << 8 |
                      frame.payload[3]);
    }
    return ids;
  }

  FakeService service;
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(0).get(), Addr("127.0.0.1").get(), nullptr, 0));
  const GroupList backlog = Groups(1000, kBacklog);
};

TEST_F(Backlog, TheServiceIsReadWhileTheQueueDrains) {
  KRTUnitGroup* group = connection->GetDaemon()->GetUnitGroup(0);
  group->SetRunning(true);
  connection->QueueStatisticsRequests(backlog);
  service.Send(kKRTMsgStopUnitGroup, service.Model()->GetUnitGroup(0));
  ASSERT_TRUE(WaitUntil([&] { return !group->IsRunning(); }, 5s));
  EXPECT_GT(ConnectionTestAccess::Waiting(*connection), 0u) << "dispatched before the backlog had left";
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

// A command queued behind thousands of requests leaves at once; the requests
// sent before it are at most what had left by then.
TEST_F(Backlog, CommandsGoBeforeQueuedStatisticsRequests) {
  const Clock::time_point start = Clock::now();
  connection->QueueStatisticsRequests(backlog);
  const GroupList started = Groups(1, 1);
  connection->QueueCommand(kKRTMsgStartUnitGroup, started[0].get());
  const double queuedAfter = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgStartUnitGroup, 5s));
  size_t before = 0;
  for (const FakeFrame& frame : service.Frames()) {
    if (frame.type == kKRTMsgStartUnitGroup) break;
    before += frame.type == kKRTMsgRequestStatistics;
  }
  EXPECT_LE(before, 2 * flow::kStatisticsBurst + size_t(queuedAfter * kKRTStatisticsRequestsPerSecond));
  EXPECT_GT(ConnectionTestAccess::Waiting(*connection), 0u);
}

TEST_F(Backlog, AGroupIsAskedAgainOnlyOnceAnswered) {
  service.SetSilent(true);  // no answers for now
  const GroupList one = Groups(1, 1), other = Groups(2, 1);
  for (int round = 0; round < 5; ++round) {
    connection->QueueStatisticsRequests(one);
    std::this_thread::sleep_for(20ms);
  }
  // Requests leave in the order asked: the other group's comes after every
  // request group 1 got.
  connection->QueueStatisticsRequests(other);
  ASSERT_TRUE(WaitUntil([&] { return IdsReceived(kKRTMsgRequestStatistics).size() >= 2; }, 5s));
  EXPECT_EQ(IdsReceived(kKRTMsgRequestStatistics), (std::vector<uint32_t>{1, 2}));

  service.Send(kKRTMsgStatistics, service.Model()->GetUnitGroup(0));  // the answer for group 1
  ASSERT_TRUE(WaitUntil(
      [&] {
        connection->QueueStatisticsRequests(one);
        return IdsReceived(kKRTMsgRequestStatistics).size() >= 3;
      },
      5s));
  connection->QueueStatisticsRequests(other);  // still unanswered: not asked
  connection->QueueStatisticsRequests(Groups(3, 1));
  ASSERT_TRUE(WaitUntil([&] { return IdsReceived(kKRTMsgRequestStatistics).size() >= 4; }, 5s));
  EXPECT_EQ(IdsReceived(kKRTMsgRequestStatistics), (std::vector<uint32_t>{1, 2, 1, 3}));
}

// The silence clock runs from the last bytes received: answers count as
// much as daemon records, and the time the program takes to handle them
// does not count.
TEST_F(Backlog, TheServiceIsHeardByTheBytesItSends) {
  int64_t longest = 0;
  const GroupList one = Groups(1, 1);
  for (const Clock::time_point end = Clock::now() + 3s; Clock::now() < end;) {
    connection->QueueStatisticsRequests(one);  // answered every time
    longest = std::max(longest, Silence(*connection));
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(longest, 2 * kMicrosPerSecond) << "its answers are heard";

  // The model is busy for 3 s (the group's lock held elsewhere) while the
  // group's statistics wait to be handled: the service is not silent
  // meanwhile.
  KRTUnitGroup* group = connection->GetDaemon()->GetUnitGroup(0);
  std::atomic<bool> held{false};
  std::mutex gate;
  std::unique_lock<std::mutex> holding(gate);
  std::thread busy([&] {
    KRTLock hold(group);
    held = true;
    std::lock_guard<std::mutex> released(gate);
  });
  ASSERT_TRUE(WaitUntil([&] { return held.load(); }, 2s));
  KRTUnitGroup* served = service.Model()->GetUnitGroup(0);
  served->GetNTPStats()->SetRequestsSent(4321);
  service.Send(kKRTMsgStatistics, served);
  longest = 0;
  for (const Clock::time_point end = Clock::now() + 3s; Clock::now() < end;) {
    longest = std::max(longest, Silence(*connection));
    std::this_thread::sleep_for(100ms);
  }
  holding.unlock();
  busy.join();
  EXPECT_TRUE(WaitUntil([&] { return group->GetNTPStats()->GetRequestsSent() == 4321; }, 5s));
  EXPECT_LT(longest, 2 * kMicrosPerSecond) << "handling is no silence";
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

TEST_F(Backlog, TheGoodbyeLeavesBeforeTheBacklog) {
  connection->QueueStatisticsRequests(backlog);
  const Clock::time_point asked = Clock::now();
  ASSERT_TRUE(connection->Disconnect(true));
  const double took = std::chrono::duration<double>(Clock::now() - asked).count();
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgDisconnect, 2s));
  EXPECT_LE(service.CountFrames(kKRTMsgRequestStatistics),
            2 * flow::kStatisticsBurst + size_t(took * kKRTStatisticsRequestsPerSecond));
  EXPECT_EQ(ConnectionTestAccess::Waiting(*connection), 0u) << "the rest dropped as the thread ended";
}

}  // namespace
}  // namespace connection_backlog_net_test
