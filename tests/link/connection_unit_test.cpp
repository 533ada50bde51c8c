#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"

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
  EXPECT_EQ(c->GetPendingCommandCount(), 0u);
  EXPECT_EQ(c->GetCreationTime().seconds, c->GetLastDaemonRecordTime().seconds);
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
  auto first = KRTRef<KRTRemoteControlPendingCmd>::Adopt(c->TakePendingCommand());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetType(), 0x7FA9);
  EXPECT_EQ(first->GetPayload(), payload.get());
  c->ClearPendingCommands();
  EXPECT_EQ(c->TakePendingCommand(), nullptr);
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
    if (auto command = KRTRef<KRTRemoteControlPendingCmd>::Adopt(c->TakePendingCommand()))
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

}  // namespace
}  // namespace connection_unit_test
