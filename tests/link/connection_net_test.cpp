// One connection against the test service over loopback: connect and login,
// the connection thread's sending and receiving, disconnect from either side.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "support/ControllerHome.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// A connection to the service at `address` as discovery makes it.
ConnectionRef NewConnection(const char* address = "127.0.0.1", uint8_t notDiscovered = 0) {
  return ConnectionRef::Adopt(new KRTRemoteConnection(NewDaemon(0).get(), Addr(address).get(), nullptr, notDiscovered));
}

// The connection is given back only once its thread has let go of it.
struct Ended {
  explicit Ended(KRTRemoteConnection* connection) : connection(connection) {}
  ~Ended() {
    connection->Disconnect(true);
  }
  KRTRemoteConnection* connection;
};

TEST(Login, FailuresLeaveTheConnectionLoggedOut) {
  const struct {
    const char* name;
    FakeLoginAnswer answer;
    int delayMs;
    std::chrono::milliseconds atLeast, atMost;
  } cases[] = {
      {"no answer: given up after 2 s", FakeLoginAnswer::kNever, 0, 1900ms, 3000ms},
      {"answer after 2.5 s", FakeLoginAnswer::kLate, 2500, 1900ms, 3000ms},
      {"closed at once", FakeLoginAnswer::kClose, 0, 0ms, 1000ms},
      {"refused", FakeLoginAnswer::kRefuse, 0, 0ms, 1000ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    service.SetLoginAnswer(c.answer, c.delayMs);
    ASSERT_TRUE(service.Start());
    ConnectionRef connection = NewConnection();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(connection->Connect(0, service.TcpPort()), 0);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, c.atLeast);
    EXPECT_LE(took, c.atMost);
    EXPECT_EQ(connection->GetState(), kKRTStateOnline);
    EXPECT_TRUE(connection->WaitForThreadEnd());
    if (c.answer == FakeLoginAnswer::kLate) {
      std::this_thread::sleep_for(800ms);  // the late answer has come and gone
      EXPECT_EQ(connection->GetState(), kKRTStateOnline);
    }
    EXPECT_EQ(connection->GetRefCount(), 1);  // the thread has let go
  }
}

TEST(Login, NobodyListeningFailsAtOnceAndChangesNothing) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  const uint16_t port = service.TcpPort();
  service.Stop();  // the port is closed now
  ConnectionRef connection = NewConnection();
  connection->SetState(kKRTStateOffline);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(connection->Connect(0, port), 0);
  EXPECT_LT(Clock::now() - start, 500ms);
  EXPECT_EQ(connection->GetState(), kKRTStateOffline);
  // Nor can a MAC address be connected to.
  ConnectionRef mac = NewConnection("02:00:00:00:00:01");
  EXPECT_EQ(mac->Connect(0, port), 0);
  EXPECT_EQ(mac->GetState(), kKRTStateOnline);
}

}  // namespace
