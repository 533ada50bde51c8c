/*
 * Tests how a unit group lays out its units' MAC and IP addresses when built from values, from the
 * editor's defaults or after a source group, which parameter objects it shares and which it
 * copies, and how its unit list copes with bad arguments, cuts and lookups by address. Build turns
 * a GroupArgs, a chain of overrides, into a group around fixed settings. ExpectComplete checks the
 * parameter and statistics objects the tests expect of a group, whichever constructor made it.
 * Reference counts are read directly to show who holds what, down to a unit or one of its
 * addresses outliving its group.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"

namespace unit_group_test {
namespace {

using GroupRef = KRTRef<KRTUnitGroup>;
using AddrRef = KRTRef<KRTNetAddr>;

// kKRTParseAny lets one helper parse MAC, IPv4 and IPv6 text; Adopt leaves the caller with the
// only reference to the new address.
AddrRef Addr(const char* text) { return AddrRef::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// A group built from values with only the parameters a test cares about.
struct GroupArgs {
  // Left as they are, these give a ten-unit NTP group over IPv4; the four parameter pointers stay
  // null unless set.
  uint32_t count = 10;
  int32_t kind = kKRTKindNTP;
  int32_t protocol = kKRTProtoIPv4;
  const char* mac = "02:00:00:00:00:00";
  const char* ip = "10.0.0.1";
  KRTNTPParams* ntp = nullptr;
  KRTPTPParams* ptp = nullptr;
  KRTPTPUnicastParams* unicast = nullptr;
  KRTFailSimParams* fail = nullptr;

#define KRT_ARG(Name, member) \
  GroupArgs& Name(decltype(member) value) { \
    member = value;           \
    return *this;             \
  }
  KRT_ARG(Count, count)
  KRT_ARG(Kind, kind)
  KRT_ARG(Protocol, protocol)
  KRT_ARG(Mac, mac)
  KRT_ARG(Ip, ip)
  KRT_ARG(Ntp, ntp)
  KRT_ARG(Ptp, ptp)
  KRT_ARG(Unicast, unicast)
  KRT_ARG(Fail, fail)
#undef KRT_ARG
};

GroupRef Build(const GroupArgs& a) {
  // These references are released when Build returns, so the group has to hold references or
  // copies of its own.
  AddrRef mac = Addr(a.mac), ip = Addr(a.ip), gateway = Addr("10.0.0.254");
  KRTUnitGroupSettings settings;
  // Id 7 is what NextGroupStartsAfterTheSourcesLastUnit expects to become 8, with the name "Unit
  // Group 9".
  settings.id = 7;
  settings.owner = "alice";
  settings.interfaceIndex = 2;
  settings.kind = a.kind;
  settings.name = "Lab";
  settings.networkProtocol = a.protocol;
  settings.prefixLength = 24;
  settings.macCachePerGroup = 1;
  settings.macCacheTimeout = 120;
  settings.dscpClass = 3;
  settings.dscp = 46;
  settings.ttl = 32;
  settings.requestTimeout = 500;
  KRTUnitGroupParts parts;
  parts.unitCount = a.count;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.gateway = gateway.get();
  parts.ntpParams = a.ntp;
  parts.ptpParams = a.ptp;
  parts.ptpUnicastParams = a.unicast;
  parts.failSimParams = a.fail;
  return GroupRef::Adopt(new KRTUnitGroup(settings, parts));
}

// ToString(true) gives the upper-case MAC form the expected strings use: input "02:4b:52:ff:00:00"
// reads back as "02:4B:52:FF:00:00".
std::string MacOf(const KRTUnitGroup* g, size_t i) { return g->GetUnit(i)->GetMacAddress()->ToString(true); }
std::string IpOf(const KRTUnitGroup* g, size_t i) { return g->GetUnit(i)->GetIPAddress()->ToString(true); }

// The gateway check is fatal only within this helper; a caller that goes on to dereference
// GetGateway() still runs after it fails.
void ExpectComplete(const KRTUnitGroup* g) {
  EXPECT_NE(g->GetDateSimParams(), nullptr);
  EXPECT_NE(g->GetFailSimParams(), nullptr);
  EXPECT_NE(g->GetVLANSimParams(), nullptr);
  EXPECT_NE(g->GetNTPParams(), nullptr);
  EXPECT_NE(g->GetPTPParams(), nullptr);
  EXPECT_NE(g->GetPTPUnicastParams(), nullptr);
  EXPECT_NE(g->GetPTPProfileParams(), nullptr);
  EXPECT_NE(g->GetStats(), nullptr);
  EXPECT_NE(g->GetNTPStats(), nullptr);
  EXPECT_NE(g->GetPTPStats(), nullptr);
  ASSERT_NE(g->GetGateway(), nullptr);
}

TEST(UnitGroup, DefaultGroupProposedByTheEditor) {
  AddrRef mac = Addr("02:4b:52:ff:00:00"), ip = Addr("172.26.1.1");
  // The unit count is not passed here, yet ten units are made; the name follows the id, so id 0
  // gives "Unit Group 1".
  auto g = GroupRef::Adopt(new KRTUnitGroup(0, "bob", 4, mac.get(), ip.get()));
  EXPECT_EQ(g->GetClassId(), kKRTClassUnitGroup);
  EXPECT_EQ(g->GetName(), "Unit Group 1");
  EXPECT_EQ(g->GetOwner(), "bob");
  EXPECT_EQ(g->GetInterfaceIndex(), 4u);
  EXPECT_EQ(g->GetKind(), kKRTKindNTP);
  EXPECT_FALSE(g->IsRunning());
  EXPECT_EQ(g->GetNetworkProtocol(), kKRTProtoIPv4);
  EXPECT_EQ(g->GetPrefixLength(), 16);
  EXPECT_EQ(g->GetMacCachePerGroup(), 0);
  EXPECT_EQ(g->GetMacCacheTimeout(), 60u);
  EXPECT_EQ(g->GetDSCPClass(), 0);
  EXPECT_EQ(g->GetDSCP(), 0);
  EXPECT_EQ(g->GetTTL(), 64);
  EXPECT_EQ(g->GetRequestTimeout(), 1000);
  ExpectComplete(g.get());
  EXPECT_TRUE(g->GetGateway()->IsZero());
  ASSERT_EQ(g->GetUnitCount(), 10u);
  EXPECT_EQ(MacOf(g.get(), 0), "02:4B:52:FF:00:00");
  EXPECT_EQ(IpOf(g.get(), 9), "172.26.1.10");
  EXPECT_EQ(MacOf(g.get(), 9), "02:4B:52:FF:00:09");
  // An index past the end gives nullptr.
  EXPECT_EQ(g->GetUnit(10), nullptr);
  // The unit owns copies: the caller's addresses did not move.
  EXPECT_EQ(ip->ToString(true), "172.26.1.1");
  // Failure simulation is off here, so a unit's time between failures is 0; a new unit's port
  // state is 2.
  EXPECT_EQ(g->GetUnit(3)->GetTimeBetweenFailures(), 0u);
  EXPECT_EQ(g->GetUnit(3)->GetPortState(), 2);
}

TEST(UnitGroup, NextGroupStartsAfterTheSourcesLastUnit) {
  auto fail = KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams(true, 100, 100, 5, 5));
  auto source = Build(GroupArgs().Mac("02:00:00:00:00:00").Ip("10.0.0.1").Fail(fail.get()));
  auto next = GroupRef::Adopt(new KRTUnitGroup(source.get()));
  EXPECT_EQ(next->GetId(), 8u);
  EXPECT_EQ(next->GetName(), "Unit Group 9");
  EXPECT_EQ(next->GetOwner(), "alice");
  EXPECT_EQ(next->GetInterfaceIndex(), 2u);
  EXPECT_EQ(next->GetPrefixLength(), 24);
  EXPECT_EQ(next->GetTTL(), 32);
  EXPECT_EQ(next->GetRequestTimeout(), 500);
  EXPECT_EQ(next->GetGateway()->ToString(true), "10.0.0.254");
  ASSERT_EQ(next->GetUnitCount(), 10u);
  EXPECT_EQ(MacOf(next.get(), 0), "02:00:00:00:00:0A");
  EXPECT_EQ(IpOf(next.get(), 0), "10.0.0.11");
  EXPECT_EQ(IpOf(next.get(), 9), "10.0.0.20");
  EXPECT_EQ(next->GetUnit(4)->GetTimeBetweenFailures(), 100u);
  // Copies, not shared objects.
  EXPECT_NE(next->GetFailSimParams(), source->GetFailSimParams());
  EXPECT_NE(next->GetNTPParams(), source->GetNTPParams());
  EXPECT_NE(next->GetGateway(), source->GetGateway());
  EXPECT_TRUE(next->GetFailSimParams()->GetActive());
}

// With no last unit to follow, the next group's first MAC is 00:00:00:00:00:01, and it still gets
// ten units and every object.
TEST(UnitGroup, NextGroupAfterASourceWithoutUnits) {
  auto source = Build(GroupArgs().Count(0));
  EXPECT_EQ(source->GetUnitCount(), 0u);
  auto next = GroupRef::Adopt(new KRTUnitGroup(source.get()));
  ASSERT_EQ(next->GetUnitCount(), 10u);
  EXPECT_EQ(MacOf(next.get(), 0), "00:00:00:00:00:01");
  ExpectComplete(next.get());
}

TEST(UnitGroup, ZeroIPAddressStaysZeroWhileMacAddressesStep) {
  // On IEEE 802.3 a zero IP is kept on every unit while the MAC steps; the next group continues
  // the MACs from 03 to 04 and keeps the zero IP.
  auto g = Build(GroupArgs().Count(4).Protocol(kKRTProtoIEEE8023).Ip("0.0.0.0"));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(IpOf(g.get(), i), "0.0.0.0");
  EXPECT_EQ(MacOf(g.get(), 3), "02:00:00:00:00:03");
  auto next = GroupRef::Adopt(new KRTUnitGroup(g.get()));
  EXPECT_EQ(IpOf(next.get(), 0), "0.0.0.0");
  EXPECT_EQ(MacOf(next.get(), 0), "02:00:00:00:00:04");
}

TEST(UnitGroup, FromValuesSharesGivenParametersAndCompletesTheRest) {
  auto ntp = KRTRef<KRTNTPParams>::Adopt(new KRTNTPParams);
  auto ptp = KRTRef<KRTPTPParams>::Adopt(new KRTPTPParams);
  auto unicast = KRTRef<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams);
  {
    auto g = Build(GroupArgs().Ntp(ntp.get()));
    EXPECT_EQ(g->GetKind(), kKRTKindNTP);
    EXPECT_EQ(g->GetNTPParams(), ntp.get());
    EXPECT_EQ(ntp->GetRefCount(), 2);
    ExpectComplete(g.get());
    EXPECT_EQ(g->GetId(), 7u);
    EXPECT_EQ(g->GetName(), "Lab");
    EXPECT_EQ(g->GetOwner(), "alice");
    EXPECT_EQ(g->GetDSCPClass(), 3);
    EXPECT_EQ(g->GetDSCP(), 46);
    EXPECT_EQ(g->GetMacCachePerGroup(), 1);
    EXPECT_EQ(g->GetMacCacheTimeout(), 120u);
  }
  EXPECT_EQ(ntp->GetRefCount(), 1);
  auto p = Build(GroupArgs().Kind(kKRTKindPTP).Ptp(ptp.get()));
  EXPECT_EQ(p->GetKind(), kKRTKindPTP);
  EXPECT_EQ(p->GetPTPParams(), ptp.get());
  ExpectComplete(p.get());
  // Neither NTP nor PTP (a record of another kind): still all seven objects.
  auto none = Build(GroupArgs().Unicast(unicast.get()));
  ExpectComplete(none.get());
}

TEST(UnitGroup, UnitsShareTheUnicastMasterEntries) {
  auto ptp = KRTRef<KRTPTPParams>::Adopt(new KRTPTPParams);
  auto unicast = KRTRef<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams);
  AddrRef master = Addr("10.1.0.1");
  auto* controlled = new KRTPTPUnicastControlledMaster(master.get(), 3);
  unicast->AddMasterAddress(controlled);
  auto g = Build(GroupArgs().Count(3).Kind(kKRTKindPTP).Ptp(ptp.get()).Unicast(unicast.get()));
  EXPECT_EQ(g->GetPTPUnicastParams(), unicast.get());
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(g->GetUnit(i)->GetPeerAddressCount(), 1u);
    EXPECT_EQ(g->GetUnit(i)->GetPeerAddress(0), controlled);
  }
  EXPECT_EQ(controlled->GetRefCount(), 4);
  g->RemoveUnitAt(0);
  EXPECT_EQ(controlled->GetRefCount(), 3);
}

TEST(UnitGroup, FailureTimesFollowTheRanges) {
  struct Case {
    bool active;
    int32_t tbfFrom, tbfTo, ttrFrom, ttrTo;
    // Ranges are half-open at the top: 300 to 360 yields 300 through 359.
    uint32_t tbfLow, tbfHigh, ttrLow, ttrHigh;  // inclusive
  } cases[] = {
      {true, 300, 360, 30, 35, 300, 359, 30, 34},
      {true, 200, 200, 9, 9, 200, 200, 9, 9},      // equal bounds: exactly that value
      {true, 500, 100, 40, 20, 100, 100, 20, 20},   // inverted: the upper limit
      {false, 300, 360, 30, 35, 0, 0, 0, 0},        // simulation off
  };
  for (const Case& c : cases) {
    auto fail = KRTRef<KRTFailSimParams>::Adopt(
        new KRTFailSimParams(c.active, c.tbfFrom, c.tbfTo, c.ttrFrom, c.ttrTo));
    // Two hundred units make it near certain that a range wider than one value yields at least two
    // different times.
    auto g = Build(GroupArgs().Count(200).Fail(fail.get()));
    bool spread = false;
    for (size_t i = 0; i < g->GetUnitCount(); ++i) {
      uint32_t tbf = g->GetUnit(i)->GetTimeBetweenFailures();
      uint32_t ttr = g->GetUnit(i)->GetTimeToRecover();
      EXPECT_GE(tbf, c.tbfLow);
      EXPECT_LE(tbf, c.tbfHigh);
      EXPECT_GE(ttr, c.ttrLow);
      EXPECT_LE(ttr, c.ttrHigh);
      spread |= tbf != g->GetUnit(0)->GetTimeBetweenFailures();
    }
    // Every unit's time equal to the first is expected only where the low and high bounds meet.
    EXPECT_EQ(spread, c.tbfLow != c.tbfHigh) << c.tbfFrom;
  }
}

TEST(UnitGroup, FindUnitByAddressExaminesOneCandidate) {
  auto g = Build(GroupArgs().Count(10).Mac("02:00:00:00:ff:fe").Ip("10.0.0.250"));
  struct {
    const char* address;
    int expected;  // unit index, -1 none
  } cases[] = {
      {"10.0.0.255", 5},
      {"10.0.1.3", 9},             // the IPv4 block crosses a byte boundary
      {"10.0.1.4", -1},            // just after the last unit
      {"10.0.0.249", -1},          // just before the first (wraps to a huge index)
      {"02:00:00:01:00:03", 5},    // a MAC address compares MAC addresses
      {"02:00:00:01:00:08", -1},
      {"03:00:00:01:00:03", -1},   // distance fits, bytes differ
      {"2000::5", -1},             // another type than the units'
  };
  for (const auto& c : cases) {
    AddrRef a = Addr(c.address);
    KRTUnit* found = g->FindUnitByAddress(a.get());
    EXPECT_EQ(found, c.expected < 0 ? nullptr : g->GetUnit(size_t(c.expected))) << c.address;
  }
  // 2000::ffff:fffe plus 3 carries into the next 16-bit group, giving 2000::1:0:1 for unit 3.
  auto v6 = Build(GroupArgs().Count(4).Protocol(kKRTProtoIPv6).Ip("2000::ffff:fffe"));
  AddrRef a = Addr("2000::1:0:1");  // the low half carries past 32 bits
  EXPECT_EQ(v6->FindUnitByAddress(a.get()), v6->GetUnit(3));
  auto empty = Build(GroupArgs().Count(0));
  EXPECT_EQ(empty->FindUnitByAddress(a.get()), nullptr);
}

TEST(UnitGroup, UnitListOperationsIgnoreBadArguments) {
  auto g = Build(GroupArgs().Count(3));
  // A null unit and index 3 of a three-unit list both leave the count at 3.
  g->AddUnit(nullptr);
  g->RemoveUnitAt(3);
  EXPECT_EQ(g->GetUnitCount(), 3u);
  AddrRef mac = Addr("02:00:00:00:00:03"), ip = Addr("10.0.0.4");
  g->AddUnit(new KRTUnit(mac.get(), ip.get(), 1, 2));
  EXPECT_EQ(g->GetUnitCount(), 4u);
  // Removal shifts the later units down, so index 1 now holds the unit that was at 10.0.0.3.
  g->RemoveUnitAt(1);
  EXPECT_EQ(IpOf(g.get(), 1), "10.0.0.3");
  uint32_t counts[kKRTPortStateCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  g->SetPortStateCounts(counts);
  // The ninth value reads back at index 8; index 9 gives 0.
  EXPECT_EQ(g->GetPortStateCount(8), 9u);
  EXPECT_EQ(g->GetPortStateCount(9), 0u);
}

TEST(UnitGroup, TruncateKeepsTheFirstUnitsAndReleasesTheRest) {
  auto g = Build(GroupArgs().Count(5));
  KRTUnit* kept = g->GetUnit(1);
  KRTUnit* cut = g->GetUnit(4);
  cut->AddRef();  // a holder outside the group, as a status window would be
  // Reserving room changes no count.
  g->ReserveUnits(100);
  g->TruncateUnits(9);  // more than there are: nothing happens
  EXPECT_EQ(g->GetUnitCount(), 5u);
  g->TruncateUnits(2);
  EXPECT_EQ(g->GetUnitCount(), 2u);
  EXPECT_EQ(g->GetUnit(1), kept);
  // Only the test's own AddRef is left, so this Release frees the cut unit.
  EXPECT_EQ(cut->GetRefCount(), 1);  // the group's reference is gone
  cut->Release();
  g->TruncateUnits(0);
  EXPECT_EQ(g->GetUnitCount(), 0u);
}

}  // namespace

namespace {

// Units share blocks of memory with the others of their group; whatever
// holds a unit, or only one of its addresses, keeps it whole after the group
// and every other unit are gone. Small groups take a block of their size,
// large ones blocks mapped at once: both kinds are held here.
TEST(UnitGroup, AUnitOrOneOfItsAddressesOutlivesItsGroup) {
  // 3 and 20000 cover the two kinds of block the comment above names.
  for (uint32_t count : {3u, 20000u}) {
    SCOPED_TRACE(count);
    auto g = Build(GroupArgs().Count(count).Ip("10.1.0.1"));
    KRTRef<KRTUnit> last = KRTRef<KRTUnit>::Share(g->GetUnit(count - 1));
    KRTNetAddr* firstMac = g->GetUnit(0)->GetMacAddress();
    firstMac->AddRef();
    // The address's count equals its unit's, so the AddRef on it also keeps the unit alive.
    const int32_t unitRefs = g->GetUnit(0)->GetRefCount();
    EXPECT_EQ(firstMac->GetRefCount(), unitRefs) << "the address's references are its unit's";
    // The group goes now; only last and firstMac still hold anything.
    g = GroupRef();

    EXPECT_EQ(last->GetRefCount(), 1);
    EXPECT_EQ(last->GetIPAddress()->ToString(true), count == 3 ? "10.1.0.3" : "10.1.78.32");
    last = KRTRef<KRTUnit>();
    // The first unit's MAC stays readable and writable after its unit's group and every other unit
    // are gone.
    EXPECT_EQ(firstMac->ToString(true), "02:00:00:00:00:00");
    firstMac->Assign(Addr("02:00:00:00:00:09").get());
    EXPECT_EQ(firstMac->ToString(true), "02:00:00:00:00:09");
    firstMac->Release();  // the unit, and its block, go with it
  }
}

TEST(UnitGroup, ServiceReportsOfAUnitAreMadeOnFirstUse) {
  auto g = Build(GroupArgs().Count(2));
  KRTUnit* unit = g->GetUnit(1);
  // The server is made by the first call; the second returns the same object.
  KRTNTPServer* server = unit->GetNTPServer();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(unit->GetNTPServer(), server);
  EXPECT_EQ(server->GetStratum(), 16);  // the defaults, as a fresh server has them
  KRTPTPMaster* master = unit->GetPTPMaster();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(unit->GetPTPMaster(), master);
  // 0xFF is priority1 as a fresh master holds it.
  EXPECT_EQ(master->GetPriority1(), 0xFF);
}

}  // namespace
}  // namespace unit_group_test
