// The cap's account of discovered services: which count, which may give
// their place and in which order, kept by the connections' own changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "link/DiscoveredServices.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/TimeOfDay.h"
#include "support/StandingClockTestAccess.h"

namespace discovered_services_unit_test {
namespace {

using ConnectionRef = KRTRef<KRTRemoteConnection>;

constexpr int64_t kSecond = kMicrosPerSecond;

TEST(CapRules, WhichCountAndWhichMayGiveTheirPlace) {
  const int64_t now = 1700000000 * kSecond;
  const struct {
    const char* name;
    int32_t state;
    uint8_t notDiscovered;
    int64_t silentFor;
    bool counts, givesPlaceWhenSilent, mayGivePlace;
  } cases[] = {
      {"online, silent", kKRTStateOnline, 0, 4 * kSecond, true, true, true},
      {"offline, silent", kKRTStateOffline, 0, 60 * kSecond, true, true, true},
      {"in error, silent", kKRTStateError, 0, 4 * kSecond, true, true, true},
      {"silent for the rule's time only", kKRTStateOnline, 0, kKRTSilenceLimitMicros, true, true, false},
      {"just heard", kKRTStateOnline, 0, 0, true, true, false},
      {"logging in", kKRTStateConnecting, 0, 60 * kSecond, true, false, false},
      {"logged in", kKRTStateConnected, 0, 60 * kSecond, false, false, false},
      {"entered by hand", kKRTStateOffline, 1, 60 * kSecond, false, false, false},
      {"heard in the future (the clock stepped back)", kKRTStateOffline, 0, -60 * kSecond, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ConnectionStanding standing{c.state, c.notDiscovered, now - c.silentFor};
    EXPECT_EQ(CountsTowardCap(standing), c.counts);
    EXPECT_EQ(GivesItsPlaceWhenSilent(standing), c.givesPlaceWhenSilent);
    EXPECT_EQ(MayGiveItsPlace(standing, now), c.mayGivePlace);
  }
}

class DiscoveredServicesTest : public testing::Test {
 protected:
  // A connection as discovery lists it, last heard `silentFor` ago, taken
  // into the account as the remote control takes it in.
  ConnectionRef Listed(int64_t silentFor = 0, uint8_t notDiscovered = 0) {
    auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.9", kKRTParseIPv4));
    ConnectionRef connection =
        ConnectionRef::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, notDiscovered));
    StandingClockTestAccess::HeardAgo(*connection, silentFor);
    KRTLock hold(connection.get());
    if (account->Enter(connection.get(), connection->GetStanding())) connection->SetStandingWatch(account);
    listed.push_back(connection);
    return connection;
  }

  HeldStandingClock held;
  const int64_t now = StandingClock::NowMicros();
  std::shared_ptr<DiscoveredServices> account = std::make_shared<DiscoveredServices>();
  std::vector<ConnectionRef> listed;
};

TEST_F(DiscoveredServicesTest, TheCountFollowsEveryChangeOfTheConnections) {
  ConnectionRef a = Listed(), b = Listed(), c = Listed();
  Listed(0, 1);  // entered by hand: never counted
  EXPECT_EQ(account->CountTowardCap(), 3u);

  // A login under way keeps its place; a login done frees it, a logout
  // takes it again.
  a->SetState(kKRTStateConnecting);
  EXPECT_EQ(account->CountTowardCap(), 3u);
  a->SetState(kKRTStateConnected);
  EXPECT_EQ(account->CountTowardCap(), 2u);
  a->SetState(kKRTStateOnline);
  EXPECT_EQ(account->CountTowardCap(), 3u);

  // Entered by hand is for good, whatever the service's datagrams say after.
  b->SetNotDiscovered(1);
  EXPECT_EQ(account->CountTowardCap(), 2u);
  b->SetNotDiscovered(0);
  StandingClockTestAccess::HeardAgo(*b, 60 * kSecond);
  EXPECT_EQ(account->CountTowardCap(), 2u);
  EXPECT_EQ(account->LongestSilent(now), nullptr);

  account->Forget(c.get());
  EXPECT_EQ(account->CountTowardCap(), 1u);
  c->SetState(kKRTStateOffline);  // no longer listened to
  EXPECT_EQ(account->CountTowardCap(), 1u);
  account->Clear();
  EXPECT_EQ(account->CountTowardCap(), 0u);
}

TEST_F(DiscoveredServicesTest, TheLongestSilentGivesItsPlaceFirst) {
  ConnectionRef loggedIn = Listed(30 * kSecond);
  loggedIn->SetState(kKRTStateConnected);
  ConnectionRef loggingIn = Listed(20 * kSecond);
  loggingIn->SetState(kKRTStateConnecting);
  Listed(15 * kSecond, 1);  // entered by hand
  ConnectionRef longest = Listed(10 * kSecond), next = Listed(5 * kSecond), recent = Listed(1 * kSecond);

  EXPECT_EQ(account->LongestSilent(now), longest.get());
  account->Forget(longest.get());
  EXPECT_EQ(account->LongestSilent(now), next.get());
  // Heard again: none is silent past the rule any more.
  StandingClockTestAccess::HeardAgo(*next, 0);
  EXPECT_EQ(account->LongestSilent(now), nullptr);
  // The login ends without success: silent since before it, it may go.
  loggingIn->SetState(kKRTStateOnline);
  EXPECT_EQ(account->LongestSilent(now), loggingIn.get());
  // The clock stepped back: nobody's silence has passed the rule.
  EXPECT_EQ(account->LongestSilent(now - 60 * kSecond), nullptr);
  // Later on, the one heard a second before now is silent too.
  account->Forget(loggingIn.get());
  EXPECT_EQ(account->LongestSilent(now + 3 * kSecond), recent.get());
}

}  // namespace
}  // namespace discovered_services_unit_test
