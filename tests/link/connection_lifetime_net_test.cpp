// What a connection holds between its logins: no descriptor while its
// thread is not running, and no command queued for a login that is over.
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"

namespace connection_lifetime_net_test {
namespace {

using namespace std::chrono_literals;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

ConnectionRef NewConnection(const char* address = "127.0.0.1") {
  auto at = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address, kKRTParseAny));
  return ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(0).get(), at.get(), nullptr, 0));
}

// The descriptors this process holds.
size_t OpenDescriptors() {
  size_t count = 0;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (readdir(folder)) ++count;
    closedir(folder);
  }
  return count;
}

// A lab announces hundreds of services that nobody logs in to: they hold no
// descriptor. One logged in holds its socket and its wake event until its
// thread ends, and gives both back then.
TEST(ConnectionLifetime, OnlyARunningConnectionHoldsDescriptors) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  const size_t before = OpenDescriptors();
  std::vector<ConnectionRef> listed;
  for (int i = 0; i < 200; ++i) listed.push_back(NewConnection());
  EXPECT_EQ(OpenDescriptors(), before);

  ASSERT_EQ(listed[0]->Connect(0, service.TcpPort()), 1);
  ASSERT_TRUE(service.WaitForOpenConnections(1, 2s));
  // Its socket, its wake event and the service's end of the connection.
  EXPECT_EQ(OpenDescriptors(), before + 3);
  ASSERT_TRUE(listed[0]->Disconnect(true));
  EXPECT_TRUE(WaitUntil([&] { return OpenDescriptors() == before; }, 5s)) << OpenDescriptors() - before;
}

// Commands given while a service is not logged in (the tick's goodbye, a
// question answered late) were meant for a login that is over: the next
// login sends none of them.
TEST(ConnectionLifetime, CommandsQueuedWhileLoggedOutAreNotSentToTheNextLogin) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  ConnectionRef connection = NewConnection();
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010001u, 0x0200));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000001u));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(1, "tests", 1, mac.get(), ip.get()));
  for (bool firstLogin : {true, false}) {
    SCOPED_TRACE(firstLogin ? "before the first login" : "after a login ended");
    connection->QueueCommand(kKRTMsgStartUnitGroup, group.get());
    connection->QueueCommand(kKRTMsgDisconnect, nullptr);
    connection->QueueStatisticsRequests({group});
    ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
    ASSERT_TRUE(service.WaitForFrame(kKRTMsgRequestConfiguration, 2s));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(connection->GetState(), kKRTStateConnected) << "an old goodbye was sent";
    EXPECT_EQ(service.CountFrames(kKRTMsgStartUnitGroup), 0u);
    EXPECT_EQ(service.CountFrames(kKRTMsgRequestStatistics), 0u);
    ASSERT_TRUE(connection->Disconnect(true));
    EXPECT_EQ(ConnectionTestAccess::Waiting(*connection), 0u);
    service.ClearFrames();
  }
}

// Commands are queued from other threads while the connection logs in and
// out again and again: a wake-up never goes to a descriptor that was closed
// (or that another file has by now). The ThreadSanitizer build checks it.
TEST(ConnectionLifetime, WakingWhileTheThreadComesAndGoes) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  ConnectionRef connection = NewConnection();
  std::atomic<bool> done{false};
  std::vector<std::thread> wakers;
  for (int i = 0; i < 3; ++i) {
    wakers.emplace_back([&] {
      while (!done) {
        // Queueing wakes the thread. (Setting the state it read would wake
        // it too, but could put back a state the login has changed since.)
        connection->QueueCommand(kKRTMsgRequestConfiguration, nullptr);
        std::this_thread::sleep_for(1ms);
      }
    });
  }
  const size_t before = OpenDescriptors();
  for (int round = 0; round < 10; ++round) {
    EXPECT_EQ(connection->Connect(0, service.TcpPort()), 1);
    EXPECT_TRUE(connection->Disconnect(true));
  }
  done = true;
  for (std::thread& waker : wakers) waker.join();
  EXPECT_TRUE(WaitUntil([&] { return OpenDescriptors() <= before; }, 5s));
}

}  // namespace
}  // namespace connection_lifetime_net_test
