#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "model/TimeOfDay.h"
#include "support/ConnectionTestAccess.h"
#include "support/StandingClockTestAccess.h"

namespace connection_unit_test {
namespace {

using ConnectionRef = KRTRef<KRTRemoteConnection>;

// A connection to 10.0.0.9 with a fresh model and the given user.
ConnectionRef NewConnection(KRTRemoteUser* user = nullptr) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.9", kKRTParseIPv4));
  return ConnectionRef::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), user, 1));
}

TEST(Connection, NewConnectionHoldsWhatItIsGiven) {
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 0, "pw", 0));
  ConnectionRef c = NewConnection(user.get());
  EXPECT_EQ(c->GetClassId(), kKRTClassRemoteConnection);
  EXPECT_EQ(c->GetState(), kKRTStateOnline);
  EXPECT_EQ(c->GetRoleFlag(), 1);
  EXPECT_EQ(c->GetNotDiscovered(), 1);
  EXPECT_EQ(c->GetAddress()->ToString(true), "10.0.0.9");
  EXPECT_EQ(c->GetDaemon()->GetTcpPort(), 63624);
  EXPECT_EQ(c->GetUser(), user.get());
  EXPECT_EQ(user->GetInUse(), 1);
  EXPECT_EQ(user->GetRefCount(), 2);
  EXPECT_EQ(ConnectionTestAccess::Waiting(*c), 0u);
}

TEST(Connection, SetUserMovesTheInUseFlag) {
  auto ann = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 0, "", 0));
  auto bob = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("bob", 2, 1, "", 0));
  ConnectionRef c = NewConnection(ann.get());
  c->SetUser(bob.get());
  EXPECT_EQ(ann->GetInUse(), 0);
  EXPECT_EQ(ann->GetRefCount(), 1);
  EXPECT_EQ(bob->GetInUse(), 1);
  c->SetUser(bob.get());  // the same user stays in use
  EXPECT_EQ(bob->GetInUse(), 1);
  EXPECT_EQ(bob->GetRefCount(), 2);
  c->SetUser(nullptr);
  EXPECT_EQ(bob->GetInUse(), 0);
  EXPECT_EQ(c->GetUser(), nullptr);
}

TEST(Connection, ReleaseLetsGoOfEverything) {
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 0, "", 0));
  auto payload = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(kKRTAddrMAC));
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 1, 1, 0, 0, 0, 0, ""));
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(kKRTAddrIPv4));
  auto* c = new KRTRemoteConnection(daemon.get(), address.get(), user.get(), 0);
  c->QueueCommand(0x7FA8, payload.get());
  c->QueueCommand(0x7FA6, nullptr);
  EXPECT_EQ(payload->GetRefCount(), 2);
  c->Release();
  EXPECT_EQ(payload->GetRefCount(), 1);
  EXPECT_EQ(daemon->GetRefCount(), 1);
  EXPECT_EQ(address->GetRefCount(), 1);
  EXPECT_EQ(user->GetRefCount(), 1);
  EXPECT_EQ(user->GetInUse(), 0);
}

TEST(Connection, QueueTakesBothFormsInOrder) {
  ConnectionRef c = NewConnection();
  auto payload = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(kKRTAddrIPv4));
  c->QueueCommand(0x7FA9, payload.get());
  auto* built = new KRTRemoteControlPendingCmd(0x7FB6, payload.get());
  c->QueueCommand(built);  // the FIFO takes over our reference
  EXPECT_EQ(built->GetRefCount(), 1);
  EXPECT_EQ(payload->GetRefCount(), 3);
  auto first = KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeNext(*c));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetType(), 0x7FA9);
  EXPECT_EQ(first->GetPayload(), payload.get());
  c->ClearPendingCommands();
  EXPECT_EQ(ConnectionTestAccess::TakeNext(*c), nullptr);
  EXPECT_EQ(payload->GetRefCount(), 2);  // ours and the command we took
}

TEST(Connection, FifoFromSeveralThreadsKeepsEachThreadsOrder) {
  constexpr int kThreads = 6, kPerThread = 2000;
  ConnectionRef c = NewConnection();
  auto payload = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(kKRTAddrIPv4));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) c->QueueCommand(t * kPerThread + i, payload.get());
    });
  // A consumer takes while the producers append, as the connection thread does.
  std::vector<int32_t> taken;
  while (taken.size() < size_t(kThreads * kPerThread)) {
    if (auto command = KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeNext(*c)))
      taken.push_back(command->GetType());
  }
  for (auto& thread : threads) thread.join();
  std::vector<int> next(kThreads, 0);
  for (int32_t type : taken) {
    int t = type / kPerThread;
    EXPECT_EQ(type % kPerThread, next[size_t(t)]++);
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[size_t(t)], kPerThread);
  EXPECT_EQ(payload->GetRefCount(), 1);
}

KRTRef<KRTUnitGroup> Group(uint32_t id) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:01:00", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.7.0.1", kKRTParseIPv4));
  return KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "group", 1, mac.get(), ip.get()));
}

void AddToModel(KRTRemoteConnection& c, const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  KRTDaemon* model = c.GetDaemon();
  KRTLock hold(model);
  for (const auto& group : groups) {
    group->AddRef();  // the model takes over a reference of its own
    model->AddUnitGroup(group.get());
  }
}

// What the connection thread would send next, in order, as type and group id.
std::vector<std::pair<int32_t, uint32_t>> TakeToSend(KRTRemoteConnection& c) {
  std::vector<std::pair<int32_t, uint32_t>> taken;
  while (auto command = KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeToSend(c))) {
    const auto* group = static_cast<const KRTUnitGroup*>(command->GetPayload());
    taken.emplace_back(command->GetType(), group ? group->GetId() : 0);
  }
  return taken;
}

// The page asks every second, whatever came back: a group gets one request
// until it is answered, and every other command goes first, queued before
// or after.
TEST(Connection, StatisticsRequestsGoBehindCommandsOnePerGroup) {
  ConnectionRef c = NewConnection();
  const std::vector<KRTRef<KRTUnitGroup>> groups = {Group(1), Group(2)};
  AddToModel(*c, groups);
  c->QueueStatisticsRequests(groups);
  c->QueueCommand(kKRTMsgRequestStatistics, groups[0].get());  // one waits already
  c->QueueCommand(kKRTMsgStartUnitGroup, groups[1].get());
  c->QueueStatisticsRequests(groups);
  EXPECT_EQ(ConnectionTestAccess::Waiting(*c), 3u);
  using Sent = std::vector<std::pair<int32_t, uint32_t>>;
  EXPECT_EQ(TakeToSend(*c),
            (Sent{{kKRTMsgStartUnitGroup, 2}, {kKRTMsgRequestStatistics, 1}, {kKRTMsgRequestStatistics, 2}}));
  // Sent, not answered: not asked again. Answered: asked again.
  c->QueueStatisticsRequests(groups);
  EXPECT_EQ(ConnectionTestAccess::Waiting(*c), 0u);
  c->NoteStatisticsAnswered(2);
  c->QueueStatisticsRequests(groups);
  EXPECT_EQ(TakeToSend(*c), (Sent{{kKRTMsgRequestStatistics, 2}}));
  // A new login starts with nothing asked; the queue's references go.
  c->ClearPendingCommands();
  c->QueueStatisticsRequests(groups);
  EXPECT_EQ(ConnectionTestAccess::Waiting(*c), 2u);
  EXPECT_EQ(groups[0]->GetRefCount(), 3) << "ours, the model's and the request's";
  c->ClearPendingCommands();
  EXPECT_EQ(groups[0]->GetRefCount(), 2);
}

// The silence clock: bytes count from when they were read; while they are
// handled the service counts as heard; bytes that arrived meanwhile count
// from the end of the handling.
TEST(Connection, TheServiceIsHeardFromTheBytesItSent) {
  ConnectionRef c = NewConnection();
  constexpr int64_t kRead = 1800000000000000;
  StandingClockTestAccess::UseManual(kRead);
  c->BeginHandlingReceived();
  StandingClockTestAccess::Advance(5 * kMicrosPerSecond);
  EXPECT_EQ(c->GetLastHeardMicros(), kRead + 5 * kMicrosPerSecond) << "handling: now";
  c->EndHandlingReceived(false);
  EXPECT_EQ(c->GetLastHeardMicros(), kRead) << "nothing more came: from the read";
  c->BeginHandlingReceived();
  StandingClockTestAccess::Advance(4 * kMicrosPerSecond);
  c->EndHandlingReceived(true);
  EXPECT_EQ(c->GetLastHeardMicros(), kRead + 9 * kMicrosPerSecond) << "more came meanwhile";
  StandingClockTestAccess::UseSteady();
}

// A statistics request for a group the model no longer holds, or whose
// delete is asked, is not sent: the service would drop it unanswered.
TEST(Connection, NoStatisticsRequestForAGroupThatWent) {
  ConnectionRef c = NewConnection();
  const std::vector<KRTRef<KRTUnitGroup>> held = {Group(1), Group(2)};
  AddToModel(*c, held);
  c->QueueStatisticsRequests({Group(9), held[0], held[1]});
  {
    KRTDaemon* model = c->GetDaemon();  // the connection's lock, before the model's
    KRTLock hold(model);
    model->NoteDeleteAsked(1);
  }
  auto sent = KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeToSend(*c));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->GetPayload(), held[1].get());
  EXPECT_EQ(ConnectionTestAccess::Waiting(*c), 0u);
  c->ClearPendingCommands();
}

// A request the service has not read is never asked again; one it read
// past unanswered, or late, is given up, and its group asked again.
TEST(Connection, AnUnreadStatisticsRequestIsNotAskedAgain) {
  ConnectionRef c = NewConnection();
  KRTRef<KRTUnitGroup> group = Group(4);
  AddToModel(*c, {group});
  c->QueueStatisticsRequests({group});
  auto sent = KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeToSend(*c));
  ASSERT_TRUE(sent);
  c->QueueStatisticsRequests({group});
  EXPECT_EQ(ConnectionTestAccess::Waiting(*c), 0u) << "unread: not asked again";
  ConnectionTestAccess::AskStatisticsAgain(*c, {4});
  c->QueueStatisticsRequests({group});
  EXPECT_EQ(ConnectionTestAccess::Waiting(*c), 1u) << "read past and unanswered: given up";
  c->ClearPendingCommands();
}

}  // namespace
}  // namespace connection_unit_test
