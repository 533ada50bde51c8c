// The Connect button's decision on the address text, and the model of a
// service entered by hand.
#include <gtest/gtest.h>

#include "app/ManualConnect.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"

namespace {

// A link that knows one address.
class KnownAddress {
 public:
  // Builds its one connection by the same path as a service typed in by hand: the text parsed with
  // kKRTParseAny, then NewManualService.
  explicit KnownAddress(const char* text) {
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny));
    connection = NewManualService(address.get());
  }
  // Counts every call, so a test can show no lookup was made. It matches with Equals rather than
  // by pointer, and gives an empty reference for any other address.
  KRTRef<KRTRemoteConnection> Find(const KRTNetAddr* address) {
    ++lookups;
    return connection->GetAddress()->Equals(address) ? connection : KRTRef<KRTRemoteConnection>();
  }
  FindConnectionFn Finder() {
    // The lambda keeps this, so the finder must not outlive the KnownAddress.
    return [this](const KRTNetAddr* address) { return Find(address); };
  }

  KRTRef<KRTRemoteConnection> connection;
  int lookups = 0;
};

TEST(ManualConnect, TextThatIsNoNonZeroIpAddressDoesNothing) {
  KnownAddress link("10.0.0.1");
  // MAC forms are not tried: a full IPv6 text would read as one.
  for (const char* text : {"", "abc", "00:11:22:33:44:55", "00-11-22-33-44-55", "0.0.0.0", "::", "10.0.0.256"}) {
    const ManualConnect decision = DecideManualConnect(text, link.Finder());
    EXPECT_EQ(decision.action, ManualConnectAction::kNothing) << text;
    EXPECT_FALSE(decision.known) << text;
  }
  // No lookup happened, so each of these texts is turned down before the finder is asked.
  EXPECT_EQ(link.lookups, 0);
}

TEST(ManualConnect, KnownAddressConnectsItsServiceAndANewOneIsAdded) {
  KnownAddress link("fd00::7");
  // The text differs from the known one but Equals matches it, so the known connection itself
  // comes back.
  const ManualConnect known = DecideManualConnect("fd00:0::7", link.Finder());
  EXPECT_EQ(known.action, ManualConnectAction::kConnectKnown);
  EXPECT_EQ(known.known.get(), link.connection.get());

  // An IPv6 text with an IPv4 tail that no connection has gives kAddService with a parsed address
  // and no known connection.
  const ManualConnect fresh = DecideManualConnect("ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255", link.Finder());
  ASSERT_EQ(fresh.action, ManualConnectAction::kAddService);
  ASSERT_TRUE(fresh.address);
  EXPECT_EQ(fresh.address->GetType(), kKRTAddrIPv6);
  EXPECT_FALSE(fresh.known);
  EXPECT_EQ(DecideManualConnect("192.168.1.9", link.Finder()).address->ToString(), "192.168.1.9");
}

TEST(ManualConnect, ServiceEnteredByHandStartsUnknownOnTheDefaultPort) {
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.9.8.7", kKRTParseIPv4));
  KRTRef<KRTRemoteConnection> service = NewManualService(address.get());
  // A hand-made service starts not discovered, with no user, and its daemon is zero or empty in
  // everything but its port.
  EXPECT_EQ(service->GetNotDiscovered(), 1);
  EXPECT_EQ(service->GetUser(), nullptr);
  EXPECT_EQ(service->GetAddress(), address.get());
  KRTDaemon* daemon = service->GetDaemon();
  ASSERT_NE(daemon, nullptr);
  EXPECT_EQ(daemon->GetTcpPort(), 63624);
  EXPECT_EQ(daemon->GetAnonymousLogin(), 0);
  EXPECT_EQ(daemon->GetVersionMajor() + daemon->GetVersionMinor() + daemon->GetVersionPatch(), 0);
  EXPECT_EQ(daemon->GetVersionSuffix(), "");
  EXPECT_EQ(daemon->GetRunningUnits(), 0u);
}

}  // namespace
