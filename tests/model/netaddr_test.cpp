/*
 * Checks the network address model through its public calls: parsing text under a mode, printing,
 * stepping by a count, netmasks, networks and broadcasts, range and equality checks, construction
 * and assignment, and the class-wide host-name lookup hook. Each address is made with new and
 * handed to KRTRef::Adopt, which takes the reference it starts with. Table-driven tests pair an
 * input with its expected type and text, and a trace or streamed message names the failing row.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/HexGroups.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "support/LockProbe.h"

namespace netaddr_test {
namespace {

using Addr = KRTRef<KRTNetAddr>;

// The mode defaults to kKRTParseAny, under which the rows below accept MAC, IPv4 and IPv6 text.
Addr Parsed(const char* text, int mode = kKRTParseAny) { return Addr::Adopt(new KRTNetAddr(text, mode)); }

struct ParseCase {
  const char* text;
  int mode;
  int type;
  const char* printed;
};

TEST(NetAddr, ParseAndPrint) {
  const ParseCase cases[] = {
      {"0a-1b-2c-3d-4e-5f", kKRTParseMAC, kKRTAddrMAC, "0A:1B:2C:3D:4E:5F"},
      {"0a-1b-2c-3d-4e-5f", kKRTParseAny, kKRTAddrMAC, "0A:1B:2C:3D:4E:5F"},
      {"0a:1b:2c:3d:4e:5f trailing", kKRTParseMAC, kKRTAddrMAC, "0A:1B:2C:3D:4E:5F"},
      {"1ff:2:3:4:5:0x6", kKRTParseMAC, kKRTAddrMAC, "FF:02:03:04:05:06"},  // low 8 bits of each group
      {"123456789abcdef0123:1:2:3:4:5", kKRTParseMAC, kKRTAddrMAC, "23:01:02:03:04:05"},  // no overflow
      {"-1:0:0:0:0:0", kKRTParseMAC, kKRTAddrMAC, "FF:00:00:00:00:00"},
      {"0a:1b:2c:3d:4e", kKRTParseMAC, kKRTAddrUnknown, ""},  // five groups
      {"0a:1b-2c:3d:4e:5f", kKRTParseMAC, kKRTAddrUnknown, ""},  // mixed separators
      {"192.168.1.1", kKRTParseAny, kKRTAddrIPv4, "192.168.1.1"},
      {"192.168.1.1", kKRTParseIPv6, kKRTAddrUnknown, ""},
      {"fe80::1", kKRTParseAny, kKRTAddrIPv6, "fe80::1"},
      {"fe80::1", kKRTParseIPv4, kKRTAddrUnknown, ""},
      {"127.0.0.1", kKRTParseIPv4, kKRTAddrIPv4, "localhost"},
      {"::1", kKRTParseIPv6, kKRTAddrIPv6, "localhost"},
      {"127.0.0.2", kKRTParseIPv4, kKRTAddrIPv4, "127.0.0.2"},
      {"no address", kKRTParseAny, kKRTAddrUnknown, ""},
      {"192.168.1.1", 7, kKRTAddrUnknown, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
    Addr a = Parsed(c.text, c.mode);
    EXPECT_EQ(a->GetType(), c.type);
    EXPECT_EQ(a->ToString(), c.printed);
    if (c.type == kKRTAddrUnknown) {
      EXPECT_TRUE(a->IsZero());
    }
  }
}

TEST(NetAddr, FailedParseKeepsTypeAndZeroesBytes) {
  Addr a = Parsed("10.0.0.1", kKRTParseIPv4);
  // A failed Parse zeroes the bytes but keeps the earlier type, so GetType alone does not show
  // that the address is unusable.
  EXPECT_FALSE(a->Parse("garbage", kKRTParseAny));
  EXPECT_EQ(a->GetType(), kKRTAddrIPv4);
  EXPECT_TRUE(a->IsZero());
}

TEST(NetAddr, NumericTextParsesBack) {
  for (const char* text : {"127.0.0.1", "::1"}) {
    Addr a = Parsed(text);
    // ToString(true) gives numbers even where the plain form prints localhost, so the text parses
    // back to an equal address.
    Addr back = Parsed(a->ToString(true).c_str());
    EXPECT_TRUE(back->Equals(a.get())) << text;
  }
}

struct StepCase {
  const char* start;
  bool add;
  uint64_t count;
  const char* result;
};

TEST(NetAddr, AddAndSubtract) {
  // Each family wraps at its own width. IPv4 uses only the count's low 32 bits, so 0x100000002
  // adds 2. An IPv6 add does not carry into the high 64 bits, but a subtract borrows from them.
  const StepCase cases[] = {
      {"255.255.255.255", true, 1, "0.0.0.0"},
      {"10.0.0.1", true, 0x100000002ull, "10.0.0.3"},  // low 32 bits of the count
      {"0.0.0.0", false, 1, "255.255.255.255"},
      {"FF:FF:FF:FF:FF:FF", true, 1, "00:00:00:00:00:00"},
      {"00:00:00:00:00:00", false, 1, "FF:FF:FF:FF:FF:FF"},
      {"2000::ffff:ffff:ffff:ffff", true, 1, "2000::"},  // no carry into the high half
      {"2000:0:0:1::", false, 1, "2000::ffff:ffff:ffff:ffff"},  // the borrow reaches it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Addr a = Parsed(c.start);
    if (c.add) a->Add(c.count);
    else a->Subtract(c.count);
    EXPECT_EQ(a->ToString(), c.result);
  }
  Addr unknown = Addr::Adopt(new KRTNetAddr(kKRTAddrUnknown));
  unknown->Add(5);
  EXPECT_TRUE(unknown->IsZero());
}

TEST(NetAddr, MasksNetworksAndBroadcasts) {
  struct Mask {
    uint32_t prefix;
    int family;
    const char* text;
  } masks[] = {
      {24, 1, "255.255.255.0"}, {0, 1, "0.0.0.0"}, {40, 1, "255.255.255.255"},
      {64, 2, "ffff:ffff:ffff:ffff::"}, {72, 2, "ffff:ffff:ffff:ffff:ff00::"}, {128, 2, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
      {8, 3, ""},
  };
  for (const auto& m : masks) {
    Addr mask = Addr::Adopt(KRTNetAddr::NewNetmask(m.prefix, m.family));
    EXPECT_EQ(mask->ToString(), m.text) << m.prefix << "/" << m.family;
  }
  Addr host = Parsed("192.168.1.10");
  Addr mask = Addr::Adopt(KRTNetAddr::NewNetmask(24, 1));
  EXPECT_EQ(Addr::Adopt(KRTNetAddr::NewNetwork(host.get(), mask.get()))->ToString(), "192.168.1.0");
  Addr v6mask = Addr::Adopt(KRTNetAddr::NewNetmask(64, 2));
  EXPECT_EQ(Addr::Adopt(KRTNetAddr::NewNetwork(host.get(), v6mask.get()))->ToString(), "0.0.0.0");  // mixed mask
  // Broadcast sets the bits past the prefix: /24 makes the last byte 255, and /32 leaves none, so
  // the host comes back.
  EXPECT_EQ(Addr::Adopt(KRTNetAddr::NewBroadcast(host.get(), 24))->ToString(), "192.168.1.255");
  EXPECT_EQ(Addr::Adopt(KRTNetAddr::NewBroadcast(host.get(), 32))->ToString(), "192.168.1.10");
  Addr v6 = Parsed("2001:db8::5");
  EXPECT_EQ(Addr::Adopt(KRTNetAddr::NewBroadcast(v6.get(), 64))->ToString(), "2001:db8::ffff:ffff:ffff:ffff");
  Addr mac = Parsed("00:11:22:33:44:55");
  EXPECT_EQ(Addr::Adopt(KRTNetAddr::NewBroadcast(mac.get(), 24))->GetType(), kKRTAddrUnknown);
}

TEST(NetAddr, RangeAndEquality) {
  Addr low = Parsed("10.0.0.1"), high = Parsed("10.0.0.9");
  struct {
    const char* text;
    bool inside;
  } cases[] = {{"10.0.0.1", true}, {"10.0.0.9", true}, {"10.0.0.5", true}, {"10.0.0.0", false},
               {"10.0.0.10", false}, {"::1", false}, {"00:00:00:00:00:05", false}};
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text)->IsInRange(low.get(), high.get()), c.inside) << c.text;
  Addr macLow = Parsed("00:00:00:00:00:01"), macHigh = Parsed("01:00:00:00:00:00");
  // MAC bounds compare all six bytes as one number, so 00:FF:FF:FF:FF:FF lies between 00:..:01 and
  // 01:00:...
  EXPECT_TRUE(Parsed("00:FF:FF:FF:FF:FF")->IsInRange(macLow.get(), macHigh.get()));
  Addr u1 = Addr::Adopt(new KRTNetAddr(kKRTAddrUnknown)), u2 = Addr::Adopt(new KRTNetAddr(kKRTAddrUnknown));
  EXPECT_FALSE(u1->Equals(u2.get()));
  EXPECT_TRUE(u1->IsZero());
  EXPECT_FALSE(u1->IsInRange(u2.get(), u2.get()));
  EXPECT_TRUE(Parsed("10.0.0.1")->Equals(low.get()));
}

// Bounds and sources are copied out before our own lock is taken: a range
// check or an assignment with the roles swapped on another thread cannot
// deadlock with this one.
TEST(NetAddr, RangeCheckAndAssignNeverHoldTwoAddressLocks) {
  Addr self = Parsed("10.0.0.5"), low = Parsed("10.0.0.1"), high = Parsed("10.0.0.9");
  bool inside = false;
  EXPECT_TRUE(LockFreeWhileWaitingFor(self.get(), low.get(), [&] { inside = self->IsInRange(low.get(), high.get()); }));
  EXPECT_TRUE(inside);
  EXPECT_TRUE(LockFreeWhileWaitingFor(self.get(), high.get(), [&] { self->Assign(high.get()); }));
  EXPECT_TRUE(self->Equals(high.get()));
}

TEST(NetAddr, ConstructorsAndAssign) {
  // The MAC constructor takes the low four bytes as a uint32 and the high two as a uint16.
  EXPECT_EQ(Addr::Adopt(new KRTNetAddr(0x33445566u, uint16_t(0x1122)))->ToString(), "11:22:33:44:55:66");
  EXPECT_EQ(Addr::Adopt(new KRTNetAddr(0xC0A80101u))->ToString(), "192.168.1.1");
  EXPECT_EQ(Addr::Adopt(new KRTNetAddr(KRTInterfaceId{0x12}))->ToString(), "2000::12");
  EXPECT_EQ(Addr::Adopt(new KRTNetAddr(static_cast<const KRTNetAddr*>(nullptr)))->ToString(), "0.0.0.0");
  Addr a = Parsed("fe80::1");
  a->Assign(a.get());  // self-assignment keeps the address
  EXPECT_EQ(a->ToString(), "fe80::1");
  Addr b = Parsed("10.1.2.3");
  a->Assign(b.get());
  EXPECT_EQ(a->ToString(), "10.1.2.3");
  a->Assign(nullptr);
  EXPECT_EQ(a->ToString(), "0.0.0.0");
  Addr copy = Addr::Adopt(new KRTNetAddr(*b));
  copy->Add(1);
  EXPECT_EQ(b->ToString(), "10.1.2.3");
  EXPECT_EQ(copy->GetRefCount(), 1);
  uint64_t high = 1, low = 1;
  // For IPv4 both halves are written as zero, which overwrites the 1s put there first.
  b->GetIPv6Halves(&high, &low);
  EXPECT_EQ(high | low, 0u);
  // The six bytes are packed big-endian into the low 48 bits, so ...:01:02 gives 0x102.
  EXPECT_EQ(Parsed("00:00:00:00:01:02")->GetMac48(), 0x102u);
  EXPECT_STREQ(KRTNetAddrTypeName(3), "IEEE 802.3");
  EXPECT_STREQ(KRTNetAddrTypeName(9), "Unknown");
}

// The model looks no name up itself: the link's lookups do, once per address.
int lookupsAsked = 0;
void CountLookup(KRTNetAddr* address) {
  ++lookupsAsked;
  address->StoreHostName("found");
}

TEST(NetAddr, HostNameIsAskedForOnceFromWhoeverLooksNamesUp) {
  KRTRef<KRTNetAddr> a = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseIPv4));
  EXPECT_EQ(a->GetHostName(), "");  // nobody looks names up
  KRTNetAddr::SetHostNameLookup(&CountLookup);
  // The first call after the hook is set asks it. The second returns the stored name without
  // asking, so the count stays at one.
  a->GetHostName();
  EXPECT_EQ(a->GetHostName(), "found");
  EXPECT_EQ(lookupsAsked, 1);
  // The hook is static, so it is cleared for the tests that follow.
  KRTNetAddr::SetHostNameLookup(nullptr);
}

TEST(HexGroups, ClockIdentityWidth) {
  uint8_t out[8];
  // Exactly the requested number of groups must be present. Fewer groups, empty text or null text
  // return false.
  ASSERT_TRUE(ParseHexGroups("00:1B:19:FF:FE:00:00:01", ':', 8, out));
  EXPECT_EQ(out[2], 0x19);
  EXPECT_EQ(out[7], 0x01);
  EXPECT_FALSE(ParseHexGroups("00:1B:19", ':', 8, out));
  EXPECT_FALSE(ParseHexGroups("", ':', 1, out));
  EXPECT_FALSE(ParseHexGroups(nullptr, ':', 1, out));
}

}  // namespace
}  // namespace netaddr_test
