/*
 * Checks how adapter descriptions become the list of local interfaces: BuildLocalInterfaces turns
 * a list of KRTAdapterDescription into interfaces, and Describe flattens each interface into one
 * line for comparison. The table cases fix the rules: an address list starts with the MAC
 * addresses, then IPv4, then IPv6; adapters that are down keep only their MAC; adapters without a
 * physical address are dropped; names equal apart from case merge into one interface; the result
 * is sorted by name without case. A second test reads the real system adapters through
 * ReadSystemAdapters and EnumerateLocalInterfaces.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "link/LocalInterfaces.h"

namespace {

// Tries IPv4 first and falls back to IPv6; text that neither parses stays AF_INET6 with zero
// bytes.
KRTAdapterAddress Ip(const char* text) {
  KRTAdapterAddress address{AF_INET6, {}};
  if (inet_pton(AF_INET, text, address.bytes) == 1) address.family = AF_INET;
  else inet_pton(AF_INET6, text, address.bytes);
  return address;
}

KRTAdapterDescription Adapter(const char* name, int32_t index, uint8_t macLast, bool up,
                              std::vector<KRTAdapterAddress> addresses = {}) {
  KRTAdapterDescription adapter;
  adapter.name = name;
  adapter.index = index;
  // A non-zero macLast gives 02:00:00:00:00:xx, as the expected lines show, e.g. 0x11 gives
  // 02:00:00:00:00:11.
  adapter.physicalAddress[5] = macLast;  // 0 gives an all-zero physical address
  if (macLast) adapter.physicalAddress[0] = 0x02;
  adapter.up = up;
  adapter.addresses = std::move(addresses);
  return adapter;
}

// "name index: address, address" per interface, in list order.
std::vector<std::string> Describe(const std::vector<KRTRef<KRTNetIf>>& list) {
  std::vector<std::string> lines;
  for (const auto& netIf : list) {
    // Each interface handed back must be held only by the list, with an empty description.
    EXPECT_EQ(netIf->GetRefCount(), 1);
    EXPECT_EQ(netIf->GetDescription(), "");
    std::string line = netIf->GetName() + " " + std::to_string(netIf->GetIndex()) + ":";
    for (size_t i = 0; i < netIf->GetAddressCount(); ++i) {
      line += (i ? ", " : " ") + netIf->GetAddress(i)->ToString(true);
    }
    lines.push_back(line);
  }
  return lines;
}

struct EnumerationCase {
  const char* what;
  std::vector<KRTAdapterDescription> adapters;
  std::vector<std::string> expected;
};

TEST(LocalInterfaces, BuiltFromAdapterDescriptions) {
  // An AF_PACKET entry stands for an address of another family, which must not appear in the
  // output.
  KRTAdapterAddress otherFamily{AF_PACKET, {}};
  const EnumerationCase cases[] = {
      {"no adapters", {}, {}},
      {"up: MAC, then IPv4, then IPv6 in system order; other families ignored",
       {Adapter("eth0", 2, 0x11, true, {Ip("fe80::1"), Ip("10.0.0.1"), otherFamily, Ip("2001:db8::1"), Ip("10.0.0.2")})},
       {"eth0 2: 02:00:00:00:00:11, 10.0.0.1, 10.0.0.2, fe80::1, 2001:db8::1"}},
      {"down: MAC only", {Adapter("eth1", 3, 0x12, false, {Ip("10.0.0.3")})}, {"eth1 3: 02:00:00:00:00:12"}},
      {"no physical address: not listed, loopback included",
       {Adapter("lo", 1, 0, true, {Ip("127.0.0.1"), Ip("::1")}), Adapter("tun0", 9, 0, true, {Ip("10.8.0.1")})},
       {}},
      {"names differing in case: one interface, second MAC first",
       {Adapter("eth0", 2, 0x21, true, {Ip("10.0.0.1"), Ip("2001:db8::1")}),
        Adapter("ETH0", 7, 0x22, true, {Ip("10.0.0.2")})},
       {"eth0 2: 02:00:00:00:00:22, 02:00:00:00:00:21, 10.0.0.1, 10.0.0.2, 2001:db8::1"}},
      {"sorted by name without case; '_' before letters",
       {Adapter("eth1", 3, 0x31, false), Adapter("Eth0", 2, 0x32, false), Adapter("_wlan", 5, 0x33, false),
        Adapter("br0", 4, 0x34, false)},
       {"_wlan 5: 02:00:00:00:00:33", "br0 4: 02:00:00:00:00:34", "Eth0 2: 02:00:00:00:00:32",
        "eth1 3: 02:00:00:00:00:31"}},
  };
  // Each case's text is printed when its comparison fails; "_wlan" before "br0" holds when letters
  // are compared in lower case, since '_' sorts below 'a'.
  for (const auto& c : cases) EXPECT_EQ(Describe(BuildLocalInterfaces(c.adapters)), c.expected) << c.what;
}

// The system's own list: the loopback adapter is read with its addresses and
// left out of the interfaces.
TEST(LocalInterfaces, SystemLoopbackIsReadButNeverListed) {
  bool sawLoopback = false;
  // The raw adapter list still contains lo, whose first address must be IPv4 starting with 127.
  for (const KRTAdapterDescription& adapter : ReadSystemAdapters()) {
    if (adapter.name != "lo") continue;
    sawLoopback = true;
    EXPECT_TRUE(adapter.up);
    EXPECT_GT(adapter.index, 0);
    ASSERT_FALSE(adapter.addresses.empty());
    EXPECT_EQ(adapter.addresses[0].family, AF_INET);
    EXPECT_EQ(adapter.addresses[0].bytes[0], 127);
  }
  EXPECT_TRUE(sawLoopback);
  for (const auto& netIf : EnumerateLocalInterfaces()) {
    ASSERT_GT(netIf->GetAddressCount(), 0u);
    // Every listed interface starts with a non-zero MAC, and none carries a loopback address.
    EXPECT_EQ(netIf->GetAddress(0)->GetType(), kKRTAddrMAC);
    EXPECT_FALSE(netIf->GetAddress(0)->IsZero());
    for (size_t i = 0; i < netIf->GetAddressCount(); ++i) {
      EXPECT_NE(netIf->GetAddress(i)->ToString(true), "127.0.0.1");
      EXPECT_NE(netIf->GetAddress(i)->ToString(true), "::1");
    }
  }
}

}  // namespace
