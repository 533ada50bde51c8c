// The cap on discovered services, over the remote control's own datagram
// handling: new senders past it are ignored while no listed one is silent,
// take the place of the one silent longest otherwise, and are weighed
// without a look at any other connection.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/TimeOfDay.h"
#include "support/ControllerHome.h"
#include "support/LoopbackPorts.h"
#include "support/ManualClock.h"
#include "support/RemoteControlTestAccess.h"
#include "support/StandingClockTestAccess.h"

namespace discovery_cap_net_test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

constexpr size_t kLimit = KRTRemoteControl::kDiscoveredServiceLimit;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// A remote control in a home of its own, shut down however the test ends,
// and announcements as its listeners hand them over.
class CapTest : public testing::Test {
 protected:
  ~CapTest() override { link->Shutdown(); }

  void Announce(const KRTNetAddr* sender, uint16_t tcpPort = 4011) {
    const Bytes announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(tcpPort).get());
    link->HandleDatagram(announcement.data(), announcement.size(), sender, 0);
  }
  void AnnounceLab(size_t index) { Announce(LabAddress(index).get()); }

  ConnectionRef Find(const KRTNetAddr* address) const { return ConnectionRef::Adopt(link->FindConnection(address)); }
  ConnectionRef FindLab(size_t index) const { return Find(LabAddress(index).get()); }

  // Lab services 0 to `count` - 1, heard an hour ahead: none falls silent
  // while the test runs, however slowly.
  void ListLab(size_t count) {
    for (size_t i = 0; i < count; ++i) AnnounceLab(i);
    for (const ConnectionRef& connection : link->GetConnections()) SilentFor(connection.get(), -3600);
  }
  static void SilentFor(KRTRemoteConnection* connection, int seconds) {
    StandingClockTestAccess::HeardAgo(*connection, seconds * kMicrosPerSecond);
  }

  ControllerHome home;
  KRTRef<KRTRemoteControl> link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl());
};

TEST_F(CapTest, NewServicesBeyondTheLimitAreCountedAndIgnored) {
  ListLab(kLimit);
  ASSERT_EQ(link->GetConnectionCount(), kLimit);
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), kLimit);
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 0u);

  AnnounceLab(kLimit);
  AnnounceLab(kLimit);  // heard again: still new, still ignored
  AnnounceLab(kLimit + 1);
  EXPECT_EQ(link->GetConnectionCount(), kLimit);
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 3u);
  EXPECT_FALSE(Find(Addr("198.18.4.25").get()));

  // A listed service is still heard; it is no new one.
  ConnectionRef first = FindLab(0);
  first->SetState(kKRTStateOffline);
  AnnounceLab(0);
  EXPECT_EQ(first->GetState(), kKRTStateOnline);
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 3u);

  // Services entered by hand and restored ones are never refused.
  ConnectionRef byHand =
      ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(4011).get(), Addr("10.9.9.9").get(), nullptr, 1));
  EXPECT_TRUE(link->AppendConnection(byHand.get()));
  const Bytes saved = SavedConnection("10.9.9.10", ClosedTcpPort());
  link->RestoreConnections(saved.data(), saved.size());
  EXPECT_EQ(link->GetConnectionCount(), kLimit + 2);
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), kLimit);

  // A discovered service that is logged in leaves room for a new one.
  first->SetState(kKRTStateConnected);
  AnnounceLab(kLimit);
  EXPECT_TRUE(Find(Addr("198.18.4.25").get()));
  AnnounceLab(kLimit + 1);
  EXPECT_EQ(link->GetConnectionCount(), kLimit + 3);
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 4u);
  EXPECT_EQ(link->GetGivenUpCount(), 0u);
  first->SetState(kKRTStateOffline);  // no disconnect at shutdown
}

// The cap reads the services' silence from the steady clock: a step of the
// computer's clock frees no place, nor keeps one a silent service holds.
TEST_F(CapTest, AStepOfTheWallClockFreesNoPlaceAndKeepsNone) {
  ListLab(kLimit);
  ConnectionRef first = FindLab(0);
  StandingClockTestAccess::HeardAgo(*first, 0);
  const int64_t wall = GetCurrentTimeOfDayMicros();
  struct SystemClockAfter {
    ~SystemClockAfter() { KRTClockTestAccess::UseSystem(); }
  } systemClockAfter;
  for (const int64_t step : {5 * kMicrosPerSecond, 3600 * kMicrosPerSecond, -3600 * kMicrosPerSecond}) {
    SCOPED_TRACE(step);
    KRTClockTestAccess::UseManual(wall + step);
    AnnounceLab(kLimit);
    EXPECT_EQ(FindLab(0).get(), first.get());
    EXPECT_FALSE(FindLab(kLimit));
  }
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 3u);
  // Stepped back an hour, a service silent past the rule still gives its place.
  StandingClockTestAccess::HeardAgo(*first, kKRTSilenceLimitMicros + kMicrosPerSecond);
  AnnounceLab(kLimit);
  EXPECT_FALSE(FindLab(0));
  EXPECT_TRUE(FindLab(kLimit));
  EXPECT_EQ(link->GetGivenUpCount(), 1u);
}

// Only a discovered service that is not logging in or logged in, was never
// entered by hand or restored, and is silent past the rule gives its place,
// the one silent longest first.
TEST_F(CapTest, TheLongestSilentGivesItsPlaceAndNoOtherDoes) {
  ListLab(kLimit);
  ConnectionRef loggedIn = FindLab(0), loggingIn = FindLab(1), byHand = FindLab(2), restored = FindLab(3),
                older = FindLab(4), old = FindLab(5), recent = FindLab(6);
  loggedIn->SetState(kKRTStateConnected);
  loggingIn->SetState(kKRTStateConnecting);
  byHand->SetNotDiscovered(1);  // the user typed its address
  const Bytes saved = SavedConnection(LabAddress(3)->ToString(true), ClosedTcpPort());
  link->RestoreConnections(saved.data(), saved.size());
  // Three places freed: taken by new senders, so that the list is full again.
  for (size_t i = 0; i < 3; ++i) AnnounceLab(kLimit + i);
  ASSERT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), kLimit);
  ASSERT_EQ(link->GetConnectionCount(), kLimit + 3);
  const std::vector<std::pair<KRTRemoteConnection*, int>> silences = {
      {loggedIn.get(), 60}, {loggingIn.get(), 50}, {byHand.get(), 40}, {restored.get(), 30},
      {older.get(), 6},     {old.get(), 5},        {recent.get(), 2}};
  for (const auto& [connection, seconds] : silences) SilentFor(connection, seconds);

  AnnounceLab(kLimit + 3);
  EXPECT_FALSE(Find(older->GetAddress()));
  AnnounceLab(kLimit + 4);
  EXPECT_FALSE(Find(old->GetAddress()));
  AnnounceLab(kLimit + 5);  // nobody else may go: ignored
  EXPECT_FALSE(FindLab(kLimit + 5));
  for (const ConnectionRef* kept : {&loggedIn, &loggingIn, &byHand, &restored, &recent})
    EXPECT_EQ(Find((*kept)->GetAddress()).get(), kept->get()) << (*kept)->GetAddress()->ToString();
  // Each in the place of the one it followed; no other moved.
  const std::vector<ConnectionRef> listed = link->GetConnections();
  EXPECT_EQ(listed.at(4).get(), FindLab(kLimit + 3).get());
  EXPECT_EQ(listed.at(5).get(), FindLab(kLimit + 4).get());
  EXPECT_EQ(listed.at(6).get(), recent.get());
  EXPECT_EQ(link->GetGivenUpCount(), 2u);
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 1u);
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), kLimit);
  EXPECT_EQ(link->GetConnectionCount(), kLimit + 3);
  // The list let go of them; a service heard again is listed anew, once a
  // place is free.
  EXPECT_EQ(older->GetRefCount(), 1);
  recent->SetState(kKRTStateConnected);
  Announce(older->GetAddress());
  ConnectionRef again = Find(older->GetAddress());
  ASSERT_TRUE(again);
  EXPECT_NE(again.get(), older.get());
  for (const ConnectionRef* loggedInNow : {&loggedIn, &recent}) (*loggedInNow)->SetState(kKRTStateOffline);
}

// The count the cap reads follows logins, logouts and the user's own entries
// as they happen, whoever makes them: the connection tells it.
TEST_F(CapTest, TheCountFollowsLoginsAndTheUsersEntries) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  Announce(Addr("127.0.0.1").get(), service.TcpPort());
  ListLab(2);
  ASSERT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 3u);
  ConnectionRef local = Find(Addr("127.0.0.1").get());
  ASSERT_TRUE(local);

  // A login on the connect dialog's path, and a logout.
  ASSERT_EQ(local->Connect(0, service.TcpPort()), 1);
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 2u);
  ASSERT_TRUE(local->Disconnect(true));
  EXPECT_EQ(local->GetState(), kKRTStateOnline);
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 3u);
  // A login on the start's path that finds nobody: counted throughout.
  ConnectionRef lab = FindLab(0);
  ASSERT_TRUE(lab->StartConnect(0, ClosedTcpPort()));
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 3u);
  EXPECT_TRUE(WaitUntil([&] { return lab->GetState() != kKRTStateConnecting; }, 5s));
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 3u);
  // Entered by hand: no longer counted, even once heard again.
  FindLab(1)->SetNotDiscovered(1);
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 2u);
  AnnounceLab(1);
  EXPECT_EQ(FindLab(1)->GetNotDiscovered(), 1) << "no datagram changes what the user said";
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 2u);

  link->Shutdown();
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), 0u);
}

// Holds a connection's lock on a thread of its own until the object goes.
class HeldLock {
 public:
  explicit HeldLock(const KRTRemoteConnection* connection)
      : thread([this, connection] {
          KRTLock hold(connection);
          held.set_value();
          release.get_future().wait();
        }) {
    held.get_future().wait();
  }
  ~HeldLock() {
    release.set_value();
    thread.join();
  }

 private:
  std::promise<void> held, release;
  std::thread thread;
};

// A scan of the list, two locks a connection, per datagram is what the cap
// is there to spare a flood: a new sender past it waits for no lock of a
// connection it does not give up.
TEST_F(CapTest, ANewSenderPastTheCapWaitsForNoOtherConnection) {
  ListLab(kLimit);
  ConnectionRef silent = FindLab(9);
  SilentFor(silent.get(), 10);
  const ConnectionRef held = FindLab(7);  // let go of once its lock is free again
  std::optional<HeldLock> busy(std::in_place, held.get());
  auto flood = std::async(std::launch::async, [this] {
    for (size_t i = 0; i < 3; ++i) AnnounceLab(kLimit + i);
  });
  const bool answered = flood.wait_for(5s) == std::future_status::ready;
  busy.reset();
  ASSERT_TRUE(answered) << "a datagram waited for a listed connection's lock";
  EXPECT_FALSE(Find(silent->GetAddress()));
  EXPECT_TRUE(FindLab(kLimit));
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 2u);
  EXPECT_EQ(RemoteControlTestAccess::DiscoveredCount(*link), kLimit);
}

}  // namespace
}  // namespace discovery_cap_net_test
