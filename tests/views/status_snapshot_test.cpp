// What a status window reads of the model: the selected unit's data, by the
// group's present parameters, and nothing for a selection past the units.
#include <gtest/gtest.h>

#include "model/KRTNTPParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "views/StatusSnapshot.h"

namespace {

// A ten-unit group built from base MAC and IP addresses; each unit's addresses follow from the
// base, as the item texts below show.
KRTRef<KRTUnitGroup> TenUnits(int32_t protocol = kKRTProtoIPv4) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:10:00", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.1.0.1", kKRTParseIPv4));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(1, "t", 1, mac.get(), ip.get()));
  group->SetNetworkProtocol(protocol);
  return group;
}

// kKRTParseAny lets one helper take any of the address texts the tests pass.
KRTRef<KRTNetAddr> Address(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

TEST(StatusSnapshot, UnitItemsInGroupOrder) {
  KRTRef<KRTUnitGroup> group = TenUnits();
  // One text per unit, in the group's unit order; unit 9's IP is the base plus 9, which gives
  // 10.1.0.10.
  const std::vector<std::string> items = ReadUnitItemTexts(*group);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0], "10.1.0.1");
  EXPECT_EQ(items[9], "10.1.0.10");
  // Texts are read fresh on each call, so changing the protocol alone switches them to MAC
  // addresses.
  group->SetNetworkProtocol(kKRTProtoIEEE8023);
  EXPECT_EQ(ReadUnitItemTexts(*group)[9], "02:00:00:00:10:09");
}

TEST(StatusSnapshot, NtpUnitWithTheGroupsPolling) {
  KRTRef<KRTUnitGroup> group = TenUnits(kKRTProtoIPv6);
  group->GetNTPParams()->SetPollMode(kKRTNTPPollExponent);
  group->GetNTPParams()->SetPollExponent(6);
  KRTNTPServer* server = group->GetUnit(3)->GetNTPServer();
  server->GetAddress()->Assign(Address("10.0.0.9").get());
  server->SetStratum(1);
  server->SetRefId(0x47505300);

  const NtpUnitSnapshot unit = ReadNtpUnit(*group, 3);
  EXPECT_TRUE(unit.unitSelected);
  EXPECT_EQ(unit.pollMode, kKRTNTPPollExponent);
  // Exponent polling with exponent 6 means 2^6 = 64 s, which is 64000000 us.
  EXPECT_EQ(unit.requestIntervalUs, 64000000u);
  EXPECT_EQ(unit.networkProtocol, kKRTProtoIPv6);
  EXPECT_FALSE(unit.server.addressZero);
  EXPECT_EQ(unit.server.address, "10.0.0.9");
  EXPECT_EQ(unit.server.stratum, 1);
  EXPECT_EQ(unit.server.referenceId, 0x47505300u);
  EXPECT_TRUE(ReadNtpUnit(*group, 4).server.addressZero);  // no reply yet
  // A selection before the first unit or past the last reads as no unit rather than failing.
  for (int stale : {-1, 10, 11}) EXPECT_FALSE(ReadNtpUnit(*group, stale).unitSelected) << stale;
}

TEST(StatusSnapshot, PtpUnitReadsWhatItsViewShows) {
  KRTRef<KRTUnitGroup> group = TenUnits();
  group->SetKind(kKRTKindPTP);
  KRTPTPParams* params = group->GetPTPParams();
  params->SetTransmissionType(0);
  params->SetClockMode(2);
  params->SetSyncInterval(-1);
  KRTUnit* unit = group->GetUnit(0);
  unit->SetPortState(8);
  for (const char* address : {"10.0.9.1", "10.0.9.2"})
    unit->AddControlledMaster(new KRTPTPUnicastControlledMaster(Address(address).get(), 1));
  unit->AddUnicastSlave(new KRTPTPUnicastSlave(Address("10.0.8.1").get()));

  // The view reads only the lists it shows. A controller's snapshot carries its masters and no
  // slaves, even though the unit has a slave.
  PtpUnitSnapshot snapshot = ReadPtpUnit(*group, 0);
  EXPECT_TRUE(snapshot.unitSelected);
  EXPECT_EQ(snapshot.portState, 8);
  EXPECT_EQ(snapshot.view, PtpUnitView::ControlledMaster);
  EXPECT_EQ(snapshot.configured.sync, -1);
  ASSERT_EQ(snapshot.controlledMasters.size(), 2u);
  EXPECT_EQ(snapshot.controlledMasters[1].address, "10.0.9.2");
  EXPECT_TRUE(snapshot.slaves.empty());

  // Changing the clock mode changes the next read, because the view is decided at read time.
  params->SetClockMode(0);  // the view follows the parameters of the moment
  snapshot = ReadPtpUnit(*group, 0);
  EXPECT_EQ(snapshot.view, PtpUnitView::Slave);
  ASSERT_EQ(snapshot.slaves.size(), 1u);
  EXPECT_EQ(snapshot.slaves[0].address, "10.0.8.1");

  params->SetTransmissionType(1);
  // The multicast view reads the unit's master address.
  unit->GetPTPMaster()->GetAddress()->Assign(Address("10.0.7.1").get());
  snapshot = ReadPtpUnit(*group, 0);
  EXPECT_EQ(snapshot.view, PtpUnitView::MasterMulticast);
  EXPECT_EQ(snapshot.master.address, "10.0.7.1");

  EXPECT_FALSE(ReadPtpUnit(*group, 10).unitSelected);
  // Slaves come as an optional: empty for an invalid selection, a list (possibly empty) otherwise.
  EXPECT_FALSE(ReadPtpSlaves(*group, -1).has_value());
  EXPECT_EQ(ReadPtpSlaves(*group, 0)->size(), 1u);
}

TEST(StatusSnapshot, PortStateCountsOfOneReply) {
  KRTRef<KRTUnitGroup> group = TenUnits();
  const uint32_t counts[kKRTPortStateCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  group->SetPortStateCounts(counts);
  const auto read = ReadPortStateCounts(*group);
  EXPECT_EQ(read[0], 1u);
  EXPECT_EQ(read[8], 9u);
  // A selection past the units shares no unit; a valid one shares the group's unit itself, by
  // identity.
  EXPECT_FALSE(ShareSelectedUnit(*group, 10));
  EXPECT_EQ(ShareSelectedUnit(*group, 2).get(), group->GetUnit(2));
}

// One tick's read: the unit list only when the window's choice is out of
// step, the selection as that fill leaves it, and the view of the group's
// kind at that selection.
TEST(StatusSnapshot, TickReadsListSelectionAndViewTogether) {
  // Kind PTP, so only the PTP choice state passed below counts. The NTP state {3, 2}, whose count
  // differs from ten, causes no refill.
  KRTRef<KRTUnitGroup> group = TenUnits();
  group->SetKind(kKRTKindPTP);
  struct Case {
    UnitChoiceState ptp;
    bool rowsDirty;
    bool refilled;
    int selected;
  } cases[] = {
      {{10, 4}, false, false, 4},   // in step: no list, the selection stays
      {{10, 4}, true, true, 4},     // the rows changed: list again, selection kept
      {{0, -1}, false, true, 0},    // first fill: the first unit
      {{12, 11}, false, true, 0},   // the remembered unit is gone
      {{10, -1}, false, false, -1}, // nothing chosen and in step
  };
  for (const Case& c : cases) {
    const StatusTickSnapshot tick = ReadStatusTick(*group, UnitChoiceState{3, 2}, c.ptp, c.rowsDirty);
    // Traces each row by items*100+selected, e.g. {12, 11} gives 1211.
    SCOPED_TRACE(c.ptp.itemCount * 100 + c.ptp.selected);
    EXPECT_EQ(tick.kind, kKRTKindPTP);
    EXPECT_EQ(tick.unitCount, 10u);
    EXPECT_EQ(tick.unitItems.has_value(), c.refilled);
    // A refill always lists all ten units.
    EXPECT_EQ(tick.unitItems ? tick.unitItems->size() : 10u, 10u);
    EXPECT_EQ(tick.selected, c.selected);
    // The shared unit is the one at the resulting selection, or null when none is selected.
    EXPECT_EQ(tick.unit.get(), c.selected >= 0 ? group->GetUnit(size_t(c.selected)) : nullptr);
    EXPECT_EQ(tick.ptp.unitSelected, c.selected >= 0);
    EXPECT_FALSE(tick.ntp.unitSelected);
  }

  group->SetKind(kKRTKindNTP);  // the NTP choice's state counts now
  // Now the NTP state {10, 7} is in step: no list, and selection 7 stays and is read.
  const StatusTickSnapshot ntp = ReadStatusTick(*group, UnitChoiceState{10, 7}, UnitChoiceState{0, -1}, false);
  EXPECT_FALSE(ntp.unitItems.has_value());
  EXPECT_EQ(ntp.selected, 7);
  EXPECT_TRUE(ntp.ntp.unitSelected);
  EXPECT_FALSE(ntp.ptp.unitSelected);

  group->SetKind(2);  // neither kind: nothing but the kind
  // Even with dirty rows, a kind that is neither NTP nor PTP gets no list and no unit.
  const StatusTickSnapshot other = ReadStatusTick(*group, UnitChoiceState{0, -1}, UnitChoiceState{0, -1}, true);
  EXPECT_EQ(other.kind, 2);
  EXPECT_FALSE(other.unitItems.has_value());
  EXPECT_FALSE(other.unit);
}

}  // namespace
