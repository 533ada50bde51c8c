// The save of the editor's OK: the checked form written into the working
// group, units kept, appended or cut, and values no selection names kept.
#include <gtest/gtest.h>

#include <set>

#include "editor/FormFixtures.h"
#include "editor/UnitGroupFormSave.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTUnit.h"
#include "model/KRTVLANSimParams.h"

namespace unit_group_form_save_test {
namespace {

// Collects the group's unit pointers in index order, so tests can compare object identity before
// and after a save, not only values.
std::vector<KRTUnit*> Units(const KRTUnitGroup& group) {
  std::vector<KRTUnit*> units;
  for (uint32_t i = 0; i < group.GetUnitCount(); ++i) units.push_back(group.GetUnit(i));
  return units;
}

// Text forms of unit i's addresses. Both call GetUnit(i), so i must be below the unit count.
std::string Mac(const KRTUnitGroup& group, uint32_t i) { return group.GetUnit(i)->GetMacAddress()->ToString(); }
std::string Ip(const KRTUnitGroup& group, uint32_t i) { return group.GetUnit(i)->GetIPAddress()->ToString(true); }

// Every save in this file uses the owner "alice", which FewerUnits reads back through GetOwner.
// The key table defaults to a value-initialised one; only the NTP page test passes its own.
void Save(const UnitGroupForm& form, KRTUnitGroup& group, const NtpKeyTable& keys = NtpKeyTable{}) {
  SaveUnitGroupForm(form, keys, "alice", group);
}

}  // namespace

// NewGroup(1) starts with at least four units. Cutting to four must keep the first four objects in
// place while still rewriting their addresses from the form.
TEST(FormSave, FewerUnitsKeepTheFirstUnitObjects) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  const std::vector<KRTUnit*> before = Units(*group);
  UnitGroupForm form = ValidNtpForm();
  form.main.units = "4";
  Save(form, *group);
  ASSERT_EQ(group->GetUnitCount(), 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(group->GetUnit(i), before[i]);
  // Addresses count up from the form's first MAC and IPv4 by unit index, so unit 3 gets 10:03 and
  // 172.26.1.4.
  EXPECT_EQ(Mac(*group, 0), "02:4B:52:FF:10:00");
  EXPECT_EQ(Mac(*group, 3), "02:4B:52:FF:10:03");
  EXPECT_EQ(Ip(*group, 0), "172.26.1.1");
  EXPECT_EQ(Ip(*group, 3), "172.26.1.4");
  EXPECT_EQ(group->GetOwner(), "alice");
  EXPECT_EQ(group->GetName(), "edited");
}

TEST(FormSave, MoreUnitsAreAppended) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  // Starting from four units makes the save, with the fixture form's count of ten, append six.
  group->TruncateUnits(4);
  const std::vector<KRTUnit*> before = Units(*group);
  UnitGroupForm form = ValidNtpForm();
  form.main.firstMac = "02:4B:52:FF:10:FE";
  form.main.firstIPv4 = "10.0.0.250";
  Save(form, *group);
  ASSERT_EQ(group->GetUnitCount(), 10u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(group->GetUnit(i), before[i]);
  // Unit 4 is the first MAC plus 4: 0xFE + 4 = 0x102, so the last byte wraps to 02 and the byte
  // before it goes from 10 to 11.
  EXPECT_EQ(Mac(*group, 4), "02:4B:52:FF:11:02");  // the count carries
  // The IPv4 carries the same way: 250 + 9 = 259, which is 1 * 256 + 3, giving 10.0.1.3.
  EXPECT_EQ(Ip(*group, 9), "10.0.1.3");
  const std::vector<KRTUnit*> after = Units(*group);
  // Ten distinct pointers show each appended unit is a new object, not a repeat of a kept one.
  EXPECT_EQ(std::set<KRTUnit*>(after.begin(), after.end()).size(), 10u);
}

TEST(FormSave, FailureTimesAreDrawnWithinTheirBounds) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  KRTFailSimParams& failure = *group->GetFailSimParams();
  UnitGroupForm form = ValidNtpForm();
  // Two hundred units give enough draws to test both the bounds and the spread of values.
  form.main.units = "200";
  form.special.failure = true;
  form.special.ttrFrom = form.special.ttrTo = "30";
  Save(form, *group);
  // Collecting the drawn values guards against every unit getting the same time. More than ten
  // distinct values out of 200 shows each unit gets its own draw.
  std::set<uint32_t> drawn;
  for (KRTUnit* unit : Units(*group)) {
    EXPECT_GE(unit->GetTimeBetweenFailures(), 300u);
    EXPECT_LT(unit->GetTimeBetweenFailures(), 360u);  // the upper bound is never drawn
    EXPECT_EQ(unit->GetTimeToRecover(), 30u);         // equal bounds give the bound
    drawn.insert(unit->GetTimeBetweenFailures());
  }
  EXPECT_GT(drawn.size(), 10u);
  // The save also stores the switch and the bounds in the group's failure parameters, read back
  // through the reference taken before saving.
  EXPECT_TRUE(failure.GetActive());
  EXPECT_EQ(failure.GetTbfTo(), 360);

  // Off: every unit 0, the stored bounds as they were.
  form.special.failure = false;
  // A new lower bound in the form shows that with failure off the form's bounds are not stored,
  // since GetTbfFrom stays at 300.
  form.special.tbfFrom = "1";
  Save(form, *group);
  for (KRTUnit* unit : Units(*group)) {
    EXPECT_EQ(unit->GetTimeBetweenFailures(), 0u);
    EXPECT_EQ(unit->GetTimeToRecover(), 0u);
  }
  EXPECT_FALSE(failure.GetActive());
  EXPECT_EQ(failure.GetTbfFrom(), 300);
}

TEST(FormSave, LayerTwoUnitsKeepTheZeroIpAddress) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  // Kept to check that a layer 2 save leaves the prefix length alone even though the form sets
  // mask bits.
  const uint8_t prefix = group->GetPrefixLength();
  UnitGroupForm form = ValidNtpForm();
  // Mode 1 and protocol 2 select PTP over IEEE 802.3, as the two checks below show.
  form.main.mode = 1;
  form.main.protocol = 2;
  form.main.gateway = true;  // no gateway for layer 2 all the same
  form.main.maskBits = "24";
  Save(form, *group);
  EXPECT_EQ(group->GetKind(), kKRTKindPTP);
  EXPECT_EQ(group->GetNetworkProtocol(), kKRTProtoIEEE8023);
  EXPECT_EQ(group->GetPrefixLength(), prefix);
  for (KRTUnit* unit : Units(*group)) {
    // Even without an IP layer, each unit keeps an address of IPv4 type, set to zero.
    EXPECT_EQ(unit->GetIPAddress()->GetType(), kKRTAddrIPv4);
    EXPECT_TRUE(unit->GetIPAddress()->IsZero());
  }
  // MAC addresses are still numbered per unit, so unit 9 ends in 09.
  EXPECT_EQ(Mac(*group, 9), "02:4B:52:FF:10:09");
  EXPECT_TRUE(group->GetGateway()->IsZero());
}

TEST(FormSave, NetworkSettings) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  UnitGroupForm form = ValidNtpForm();
  form.main.protocol = 1;
  form.main.prefix = "112";
  form.main.gateway = true;
  form.main.macCache = 1;
  // This timeout is near the top of the unsigned 32-bit range and must come back unchanged. TTL
  // 255 and request timeout 65535 likewise sit at the top of 8-bit and 16-bit values.
  form.main.macCacheTimeout = "4000000000";
  form.main.interfaceIndex = 11;
  form.main.ttl = "255";
  form.main.requestTimeout = "65535";
  Save(form, *group);
  EXPECT_EQ(group->GetNetworkProtocol(), kKRTProtoIPv6);
  EXPECT_EQ(group->GetPrefixLength(), 112);
  // With protocol 1, the units and the gateway take IPv6 addresses, compared here in their
  // compressed text form.
  EXPECT_EQ(Ip(*group, 1), "2000::1:1");
  EXPECT_EQ(group->GetGateway()->ToString(true), "2000::ffff:ffff:ffff:fffe");
  EXPECT_EQ(group->GetMacCachePerGroup(), 1);
  EXPECT_EQ(group->GetMacCacheTimeout(), 4000000000u);
  EXPECT_EQ(group->GetInterfaceIndex(), 11u);
  EXPECT_EQ(group->GetTTL(), 255);
  EXPECT_EQ(group->GetRequestTimeout(), 65535);

  // Each row pairs the form's DSCP class, AF index, CS index and custom text with the value the
  // save must write. An index of -1 leaves that choice unset.
  struct Dscp {
    int dscpClass, af, cs;
    const char* custom;
    uint8_t expected;
  };
  // Class 3 takes the AF index and class 4 the CS index. Class 5 reads the custom text as hex, so
  // "2a" gives 0x2A, and an empty custom text gives 0.
  const Dscp cases[] = {{0, -1, -1, "", 0x00}, {1, -1, -1, "", 0x2E}, {2, -1, -1, "", 0x2C},   {3, 0, -1, "", 0x0A},
                        {3, 11, -1, "", 0x26}, {4, -1, 5, "", 0x28},  {5, -1, -1, "2a", 0x2A}, {5, -1, -1, "", 0x00}};
  for (const Dscp& c : cases) {
    // Presetting 0x3F before each save makes every row prove that the save writes its value rather
    // than keeping the old one.
    group->SetDSCP(0x3F);
    form.main.dscpClass = c.dscpClass;
    form.main.dscpAF = c.af;
    form.main.dscpCS = c.cs;
    form.main.customDscp = c.custom;
    Save(form, *group);
    EXPECT_EQ(group->GetDSCPClass(), c.dscpClass);
    EXPECT_EQ(group->GetDSCP(), c.expected) << c.dscpClass << '/' << c.af << '/' << c.cs;
  }
}

TEST(FormSave, AChoiceWithoutSelectionKeepsTheStoredValue) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  // Each stored value here is one the form could not choose or one that no entry matches. A value
  // that survives the save can therefore only have come from the stored group.
  group->SetKind(7);
  group->SetMacCachePerGroup(1);
  group->SetDSCPClass(4);
  group->SetDSCP(0x2A);  // no CS entry has it
  group->SetInterfaceIndex(42);
  KRTNTPParams& ntp = *group->GetNTPParams();
  ntp.SetStratum(0);
  ntp.SetPrecision(5);
  ntp.SetRefIdType(9);
  ntp.SetRefId(0x12345678);
  ntp.SetSourcePortType(4);
  ntp.SetPollMode(9);
  group->GetVLANSimParams()->SetPriority(12);
  group->GetDateSimParams()->SetLeapSecondIndicator(5);
  UnitGroupForm form = ValidNtpForm();
  // kNoSelection on a choice, and an empty interface index, each mean the stored setting is left
  // as it is.
  form.main.mode = form.main.macCache = form.main.dscpClass = kNoSelection;
  form.main.interfaceIndex.reset();
  form.special.vlan = form.special.date = true;
  form.special.priority = form.special.leapSecond = kNoSelection;
  // A default NTP form leaves every NTP choice unselected; only client simulation and its server
  // address are filled in.
  form.ntp = NtpForm{};
  form.ntp.clientSimulation = true;
  form.ntp.serverIPv4 = "172.26.0.1";
  Save(form, *group);
  EXPECT_EQ(group->GetKind(), 7);
  EXPECT_EQ(group->GetMacCachePerGroup(), 1);
  EXPECT_EQ(group->GetDSCPClass(), 4);
  EXPECT_EQ(group->GetDSCP(), 0x2A);
  EXPECT_EQ(group->GetInterfaceIndex(), 42u);
  EXPECT_EQ(group->GetVLANSimParams()->GetPriority(), 12);
  EXPECT_EQ(group->GetDateSimParams()->GetLeapSecondIndicator(), 5);
  // A kind that is neither NTP nor PTP has no NTP page to save.
  EXPECT_EQ(ntp.GetStratum(), 0);
  // With the kind set to NTP, the NTP page is saved. Its unselected choices keep their stored
  // values, while the server address is written.
  group->SetKind(kKRTKindNTP);
  form.main.mode = 0;
  Save(form, *group);
  EXPECT_EQ(ntp.GetStratum(), 0);
  EXPECT_EQ(ntp.GetPrecision(), 5);
  EXPECT_EQ(ntp.GetRefIdType(), 9);
  EXPECT_EQ(ntp.GetRefId(), 0x12345678u);
  EXPECT_EQ(ntp.GetSourcePortType(), 4);
  EXPECT_EQ(ntp.GetPollMode(), 9);
  EXPECT_EQ(ntp.GetServerAddress()->ToString(true), "172.26.0.1");
}

TEST(FormSave, SpecialPage) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  UnitGroupForm form = ValidNtpForm();
  form.special.vlan = true;
  form.special.vlanId = "4095";
  form.special.dropEligible = 1;
  form.special.ignoreUntagged = true;
  form.special.date = true;
  form.special.hours = "8";
  form.special.minutes = "5";
  form.special.simulatedDate = 1735689600;  // 1 January 2025
  form.special.leapSecond = 2;
  // Form items 0 and 1 map to codes 1 and 0; items 2 to 7 map to their own number.
  const int expectedCode[] = {1, 0, 2, 3, 4, 5, 6, 7};
  for (int item = 0; item < 8; ++item) {
    form.special.priority = item;
    Save(form, *group);
    EXPECT_EQ(group->GetVLANSimParams()->GetPriority(), expectedCode[item]);
  }
  const KRTVLANSimParams& vlan = *group->GetVLANSimParams();
  EXPECT_TRUE(vlan.GetActive());
  EXPECT_EQ(vlan.GetVlanId(), 4095);
  EXPECT_TRUE(vlan.GetDropEligible());
  // The ignore-untagged box is stored as strict VLAN ID checking.
  EXPECT_TRUE(vlan.GetCheckVlanIdsStrictly());
  const KRTDateSimParams& date = *group->GetDateSimParams();
  // The stored time is the chosen date plus the form's hours and minutes, that is 8 * 3600 + 5 *
  // 60 = 29100 seconds added.
  EXPECT_EQ(date.GetSimulatedDateTime(), 1735689600 + 8 * 3600 + 5 * 60);
  EXPECT_EQ(date.GetLeapSecondIndicator(), 2);

  // Off: the flag alone.
  form.special.vlan = form.special.date = false;
  // These changed values must not be stored while their page is off; only the active flags change.
  form.special.vlanId = "7";
  form.special.hours = "1";
  Save(form, *group);
  EXPECT_FALSE(vlan.GetActive());
  EXPECT_EQ(vlan.GetVlanId(), 4095);
  EXPECT_FALSE(date.GetActive());
  EXPECT_EQ(date.GetSimulatedDateTime(), 1735689600 + 8 * 3600 + 5 * 60);
}

TEST(FormSave, TextsAreCutAtACharacter) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  UnitGroupForm form = ValidNtpForm();
  form.main.name = std::string(31, 'n') + "\xC3\xA4";  // the two-byte character would straddle byte 32
  // Ref ID type 0 with clock item 19 takes the Ref ID from the text; the last step of this test
  // shows that clock 5 does not.
  form.ntp.refIdType = 0;
  form.ntp.refIdClock = 19;
  struct Case {
    const char* text;
    uint32_t refId;
  };
  // The text's first four bytes are packed high byte first and padded with zeros. A multibyte
  // character that would not fit whole is dropped, so AB€, which needs five bytes, keeps only AB.
  const Case cases[] = {
      {"ABCD", 0x41424344},
      {"AB", 0x41420000},
      {"", 0},
      {"\xC3\x84\xC3\x96\xC3\x9C", 0xC384C396},  // ÄÖÜ: the two that fit
      {"A\xE2\x82\xAC", 0x41E282AC},             // A€
      {"AB\xE2\x82\xAC", 0x41420000},            // AB and no half of €
  };
  for (const Case& c : cases) {
    form.ntp.refIdText = c.text;
    Save(form, *group);
    EXPECT_EQ(group->GetNTPParams()->GetRefId(), c.refId) << c.text;
  }
  // The name is cut to whole characters within 32 bytes, leaving only the 31 n.
  EXPECT_EQ(group->GetName(), std::string(31, 'n'));
  form.ntp.refIdClock = 5;  // a named clock carries its name, not the text
  Save(form, *group);
  EXPECT_EQ(group->GetNTPParams()->GetRefId(), 0u);
  EXPECT_EQ(group->GetNTPParams()->GetRefIdClock(), 5);
}

TEST(FormSave, NtpPage) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  KRTNTPParams& ntp = *group->GetNTPParams();
  NtpKeyTable keys{};
  // One key with ID 3, the key that the form's key ID "3" names.
  keys[0].keyId = 3;
  keys[0].key[0] = 'k';
  UnitGroupForm form = ValidNtpForm();
  NtpForm& page = form.ntp;
  // The checks below show form stratum 0 stored as 1 and precision 7 stored as -7.
  page.stratum = 0;
  page.precision = 7;
  // A root delay at the top of the unsigned 32-bit range must come back unchanged.
  page.rootDelay = "4294967295";
  page.refIdType = 1;
  page.refIdIPv4 = "127.0.0.1";
  page.sourcePort = 1;
  page.customPort = "65535";
  page.authentication = true;
  page.keyId = "3";
  page.clientSimulation = true;
  page.serverIPv4 = "10.1.2.3";
  page.polling = 1;
  page.fastSyncPercentage = "100";
  Save(form, *group, keys);
  EXPECT_EQ(ntp.GetStratum(), 1);
  EXPECT_EQ(ntp.GetPrecision(), -7);
  EXPECT_EQ(ntp.GetRootDelay(), 4294967295u);
  EXPECT_EQ(ntp.GetRefIdType(), 1);
  EXPECT_EQ(ntp.GetRefId(), 0x7F000001u);
  EXPECT_EQ(ntp.GetCustomSourcePort(), 65535);
  EXPECT_TRUE(ntp.GetAuthentication());
  NtpSymmetricKey stored[kNtpSymmetricKeyCount];
  ntp.GetSymmetricKeys(stored);
  EXPECT_EQ(stored[0].keyId, 3u);
  EXPECT_EQ(ntp.GetSymmetricKeyId(), 3);
  EXPECT_EQ(ntp.GetServerAddress()->ToString(true), "10.1.2.3");
  // Polling item 1 selects fast sync, and its target percentage of 100 is stored with it.
  EXPECT_EQ(ntp.GetPollMode(), kKRTNTPPollFastSync);
  EXPECT_EQ(ntp.GetFastSyncTargetPercentage(), 100);

  // Fixed polling, then client simulation off: the server goes, polling stays.
  page.polling = 9;
  page.authentication = false;
  Save(form, *group, keys);
  // Polling item 9 gives a fixed exponent of 10.
  EXPECT_EQ(ntp.GetPollMode(), kKRTNTPPollExponent);
  EXPECT_EQ(ntp.GetPollExponent(), 10);
  ntp.GetSymmetricKeys(stored);
  EXPECT_EQ(stored[0].keyId, 0u);  // no keys without authentication
  page.clientSimulation = false;
  page.polling = 0;
  page.customInterval = "5";
  Save(form, *group, keys);
  // Without client simulation, the server address is reset to a zero IPv4 address. The form's
  // polling item 0 and interval of 5 are not taken.
  EXPECT_EQ(ntp.GetServerAddress()->GetType(), kKRTAddrIPv4);
  EXPECT_TRUE(ntp.GetServerAddress()->IsZero());
  EXPECT_EQ(ntp.GetPollMode(), kKRTNTPPollExponent);
  EXPECT_EQ(ntp.GetCustomIntervalMs(), 1000);
}
}  // namespace unit_group_form_save_test
