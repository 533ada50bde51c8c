// The editor's PTP pages under Xvfb: what the loaders show of stored groups,
// the rows and tabs the rules show, the transmission memory, the profile
// defaults and the Quality page's identities.
#include <gtest/gtest.h>

#include <wx/stattext.h>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnit.h"
#include "support/EditorFixture.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace {

using TabList = std::vector<std::string>;

// The fields are in the order the cases initialise them: version (1 PTPv1, 2 PTPv2, 0x12 PTPv2.1),
// transmission (0 unicast, 1 multicast), clock mode (0 Master, 1 Slave, 2 Controller in unicast or
// Auto in multicast), profile (0 Custom, 1 C37.238, 2 G.8275.1, 3 SMPTE) and protocol.
struct PtpSetup {
  uint8_t version = 2;
  int32_t transmission = 1;
  uint8_t clockMode = 1;
  uint8_t profile = 0;
  int32_t protocol = kKRTProtoIPv4;
};

// The fixture builds PTP groups and reads the opened dialog through EditorTest's AddGroup, Open,
// Choice, Shown and dialog.
class PtpPagesTest : public EditorTest {
 protected:
  KRTUnitGroup* PtpGroup(const PtpSetup& setup) {
    // next++ gives each group in a test a new number.
    KRTUnitGroup* group = AddGroup(next++);
    group->SetKind(kKRTKindPTP);
    group->SetNetworkProtocol(setup.protocol);
    KRTPTPParams* params = group->GetPTPParams();
    params->SetVersion(setup.version);
    params->SetTransmissionType(setup.transmission);
    params->SetClockMode(setup.clockMode);
    params->SetProfile(setup.profile);
    return group;
  }

  // The "GM Clock ID:" choice shares its id with a text: found by its kind.
  wxChoice& GmClockIdChoice() const {
    // More than one child of the Quality page carries kIdGmClockId, so a match must also be a
    // wxChoice.
    for (wxWindow* child : UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPQuality)->GetChildren())
      if (child->GetId() == kIdGmClockId)
        if (auto* choice = dynamic_cast<wxChoice*>(child)) return *choice;
    ADD_FAILURE() << "no GM Clock ID choice";
    // After recording the failure the method still has to return a reference, so it falls back to
    // the plain lookup by id.
    return Choice(kIdGmClockId);
  }

  void PickGmClockId(int item) {
    wxChoice& choice = GmClockIdChoice();
    // SetSelection alone sends no wxEVT_CHOICE, so the event is built and processed by hand so
    // that the page's handler reacts as it would to a user's pick.
    choice.SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, kIdGmClockId);
    event.SetEventObject(&choice);
    choice.GetEventHandler()->ProcessEvent(event);
  }

  // Which of the given controls are shown, as "1" and "0".
  std::string ShownOf(std::initializer_list<int> ids) const {
    std::string shown;
    // One character per id, in the order given, so the result compares directly with a row string.
    for (int id : ids) shown += Shown(id) ? '1' : '0';
    return shown;
  }

  std::vector<std::string> Items(int id) const {
    std::vector<std::string> items;
    // These are the labels the choice currently lists, which shows the items a rule has removed.
    for (const wxString& item : Choice(id).GetStrings()) items.push_back(item.ToStdString());
    return items;
  }

  // Source of the group numbers handed to AddGroup.
  uint32_t next = 0;
};

// The optional rows of the PTP page, in page order.
const std::initializer_list<int> kOptionalRows = {
    kIdPtpMulticastScope,       kIdPtpAnnounceReceiptTimeout, kIdPtpAnnounceInterval, kIdPtpSyncInterval,
    kIdPtpDelayRequestInterval, kIdPtpDelayMechanism,         kIdPtpHybrid,           kIdPtpCapacity,
    kIdPtpTransmissionDuration, kIdPtpLoadBalancing,          kIdPtpGroupIds,         kIdPtpRecommendationValidity,
    kIdPtpAvoidMasterHopping,   kIdPtpAlternateMaster};

}  // namespace

TEST_F(PtpPagesTest, RowsAndTabsOfStoredGroups) {
  struct Case {
    const char* name;
    PtpSetup setup;
    // A 1 marks a shown row, one character per entry of kOptionalRows in its order.
    const char* rows;  // kOptionalRows
    TabList tabs;
  };
  // With unicast, the Slave shows the intervals, duration, load balancing, group IDs, validity,
  // hopping and alternate rows; the Controller shows only the announce interval and duration and
  // adds the PTP ULB tab; the Master shows only capacity. In multicast the scope row appears only
  // on IPv6, and the Quality tab appears for Master and Auto but not for Slave.
  const Case cases[] = {
      {"unicast Slave on IPv6", {2, 0, 1, 0, kKRTProtoIPv6}, "00111000111111", {"Main", "Special", "PTP"}},
      {"unicast Controller", {2, 0, 2, 0, kKRTProtoIPv4}, "00100000100000", {"Main", "Special", "PTP", "PTP ULB"}},
      {"unicast Master with SMPTE",
       {2, 0, 0, 3, kKRTProtoIPv4},
       "00000001000000",
       {"Main", "Special", "PTP", "PTP Quality", "PTP SMPTE"}},
      {"multicast Master, PTPv1",
       {1, 1, 0, 0, kKRTProtoIPv4},
       "00010100000000",
       {"Main", "Special", "PTP", "PTP Quality"}},
      {"multicast Auto, C37.238, on IPv6",
       {2, 1, 2, 1, kKRTProtoIPv6},
       "11111110000000",
       {"Main", "Special", "PTP", "PTP Quality", "PTP C37.238"}},
      {"multicast Slave", {2, 1, 1, 0, kKRTProtoIEEE8023}, "01001110000000", {"Main", "Special", "PTP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(PtpGroup(c.setup));
    EXPECT_EQ(ShownOf(kOptionalRows), c.rows);
    EXPECT_EQ(Tabs(), c.tabs);
    // The dialog is destroyed before the next case opens another on a new group.
    dialog->Destroy();
  }
}

TEST_F(PtpPagesTest, MasterAddressTextsFollowTheProtocol) {
  KRTUnitGroup* group = PtpGroup({2, 0, 1, 0, kKRTProtoIPv6});
  // The address is parsed as IPv6 to match the group's protocol, so the IPv6 text shows it.
  group->GetPTPUnicastParams()->GetPrimaryMasterAddress()->Parse("2000::77", kKRTParseIPv6);
  Open(group);
  // For each master, only the text of the group's protocol family is shown.
  EXPECT_EQ(ShownOf({kIdPtpPrimaryMasterMac, kIdPtpPrimaryMasterIPv4, kIdPtpPrimaryMasterIPv6}), "001");
  EXPECT_EQ(ShownOf({kIdPtpAlternateMasterMac, kIdPtpAlternateMasterIPv4, kIdPtpAlternateMasterIPv6}), "001");
  EXPECT_EQ(Value(kIdPtpPrimaryMasterIPv6), "2000::77");
  EXPECT_EQ(Value(kIdPtpPrimaryMasterIPv4), "172.26.0.1");
  EXPECT_EQ(Value(kIdPtpPrimaryMasterMac), "02:4B:52:FF:01:00");
  EXPECT_FALSE(Box(kIdPtpAlternateMaster).GetValue());
  // The alternate texts stay disabled while the alternate box is off.
  EXPECT_FALSE(Enabled(kIdPtpAlternateMasterIPv6));
  Pick(kIdNetworkProtocol, 2);  // IEEE 802.3
  // The shown family follows the protocol choice at once, without reopening the dialog.
  EXPECT_EQ(ShownOf({kIdPtpPrimaryMasterMac, kIdPtpPrimaryMasterIPv4, kIdPtpPrimaryMasterIPv6}), "100");
  EXPECT_EQ(ShownOf({kIdPtpAlternateMasterMac, kIdPtpAlternateMasterIPv4, kIdPtpAlternateMasterIPv6}), "100");
  EXPECT_EQ(Value(kIdPtpAlternateMasterMac), "02:4B:52:FF:02:00");
  // Load balancing names the controllers, without a colon.
  Click(kIdPtpLoadBalancing, true);
  EXPECT_EQ(Box(kIdPtpAlternateMaster).GetLabel(), "Alternate Controller");
  // Group IDs can be edited only while load balancing is on.
  EXPECT_TRUE(Enabled(kIdPtpGroupIds));
  Click(kIdPtpLoadBalancing, false);
  EXPECT_EQ(Box(kIdPtpAlternateMaster).GetLabel(), "Alternate Master");
  EXPECT_FALSE(Enabled(kIdPtpGroupIds));
}

TEST_F(PtpPagesTest, SecurityTabOverNtpAndBack) {
  KRTUnitGroup* group = PtpGroup({0x12, 1, 0, 0, kKRTProtoIPv4});
  group->GetPTPParams()->SetSecurityMechanism(true);
  Open(group);
  const TabList ptp = {"Main", "Special", "PTP", "PTP Quality", "PTP Security"};
  // With version 0x12 and the mechanism stored on, the Security tab comes after Quality.
  EXPECT_EQ(Tabs(), ptp);
  Pick(kIdSimulationMode, 0);
  // Simulation mode 0 replaces every PTP tab with NTP, and picking 1 again must bring back the
  // same set, Security included.
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "NTP"}));
  Pick(kIdSimulationMode, 1);
  EXPECT_EQ(Tabs(), ptp);
  // Choosing PTPv2.1 again leaves one Security page.
  Pick(kIdPtpVersion, 2);
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "PTP", "PTP Security"}));  // the version rule starts at Slave
  // Turning the mechanism off drops the Security tab right away.
  Click(kIdPtpSecurityMechanism, false);
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "PTP"}));
}

TEST_F(PtpPagesTest, TransmissionMemory) {
  Open(PtpGroup({2, 0, 0, 3, kKRTProtoIPv4}));  // unicast Master, SMPTE
  Pick(kIdPtpTransmissionType, 1);
  // Multicast adds Auto as a third clock type.
  EXPECT_EQ(Items(kIdPtpClockType), (std::vector<std::string>{"Master", "Slave", "Auto"}));
  EXPECT_EQ(Choice(kIdPtpClockType).GetSelection(), 1);  // the first switch: Slave
  EXPECT_EQ(Choice(kIdPtpProfile).GetSelection(), 0);    // and Custom
  Pick(kIdPtpClockType, 2);
  Pick(kIdPtpProfile, 2);  // Telecom G.8275.1 has no Auto
  EXPECT_EQ(Items(kIdPtpClockType), (std::vector<std::string>{"Master", "Slave"}));
  // G.8275.1 removes Auto, so the selection falls back to Slave.
  EXPECT_EQ(Choice(kIdPtpClockType).GetSelection(), 1);
  // The destination MAC row shows in this multicast setup and is hidden again after the switch
  // back to unicast.
  EXPECT_TRUE(Shown(kIdPtpDestinationMac));
  // Back in unicast the page restores the Master and SMPTE the group had before the first switch,
  // and the SMPTE tab with them.
  Pick(kIdPtpTransmissionType, 0);
  // The unicast profile list has no G.8275.1.
  EXPECT_EQ(Items(kIdPtpProfile),
            (std::vector<std::string>{"Custom", "Telecom G.8265.1", "Telecom G.8275.2", "SMPTE"}));
  EXPECT_EQ(Choice(kIdPtpClockType).GetSelection(), 0);
  EXPECT_EQ(Choice(kIdPtpProfile).GetSelection(), 3);
  EXPECT_FALSE(Shown(kIdPtpDestinationMac));
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "PTP", "PTP Quality", "PTP SMPTE"}));
}

TEST_F(PtpPagesTest, ProfileDefaultsAndTheResetOfThePtpPage) {
  KRTUnitGroup* group = PtpGroup({2, 1, 0, 2, kKRTProtoIEEE8023});  // multicast Master, G.8275.1
  KRTPTPParams* params = group->GetPTPParams();
  // These stored values differ from the profile's, which tells which loader filled which control.
  params->SetPriority1(1);
  params->SetClockClass(6);
  params->SetClockAccuracy(0x21);
  params->SetClockVariance(20061);
  params->SetDomainNumber(30);
  Open(group);
  // The Quality page's own loader shows the stored values at opening.
  EXPECT_EQ(Value(kIdGmClockClass), "6");
  EXPECT_EQ(Choice(kIdGmClockAccuracy).GetSelection(), 1);
  EXPECT_EQ(Value(kIdPtpDomain), "30");
  Reset(kPagePTP);
  // The PTP page shows its stored values again, the Quality page keeps the
  // profile's.
  EXPECT_EQ(Value(kIdPtpDomain), "30");
  // 128, 248, item 18 and 65535 differ from the stored 1, 6, 0x21 and 20061.
  EXPECT_EQ(Value(kIdGmPriority1), "128");
  EXPECT_EQ(Value(kIdGmClockClass), "248");
  EXPECT_EQ(Choice(kIdGmClockAccuracy).GetSelection(), 18);
  EXPECT_EQ(Value(kIdGmClockVariance), "65535");

  // Auto, then G.8275.1: the profile's values and Slave.
  Pick(kIdPtpProfile, 0);
  Pick(kIdPtpClockType, 2);
  Pick(kIdPtpProfile, 2);
  EXPECT_EQ(Choice(kIdPtpClockType).GetSelection(), 1);
  // The domain moves from the stored 30 to the profile's 24.
  EXPECT_EQ(Value(kIdPtpDomain), "24");
  EXPECT_EQ(Value(kIdPtpAnnounceReceiptTimeout), "3");
  EXPECT_EQ(Choice(kIdPtpAnnounceInterval).GetSelection(), 4);
  EXPECT_EQ(Choice(kIdPtpSyncInterval).GetSelection(), 3);
  EXPECT_EQ(Choice(kIdPtpDelayRequestInterval).GetSelection(), 3);
  EXPECT_EQ(Choice(kIdPtpDelayMechanism).GetSelection(), 1);
}

TEST_F(PtpPagesTest, PowerProfileEditions) {
  KRTUnitGroup* group = PtpGroup({2, 1, 0, 1, kKRTProtoIEEE8023});  // multicast Master, C37.238
  KRTPTPProfileParams* profile = group->GetPTPProfileParams();
  // Edition 1 is stored with the offset indicator on.
  profile->SetPowerProfileVersion(1);
  profile->SetGrandmasterId(0x1234);
  profile->SetIncludeAtoi(true);
  Open(group);
  EXPECT_EQ(Value(kIdGrandmasterId), "1234");
  EXPECT_TRUE(Box(kIdAlternateTimeOffset).GetValue());
  EXPECT_EQ(ShownOf({kIdAlternateTimeOffset, kIdAlternateOffset, kIdAlternateTimeScaleName}), "111");
  Click(kIdAlternateTimeOffset, false);
  // Clearing the box hides the offset and time scale rows but keeps the box.
  EXPECT_EQ(ShownOf({kIdAlternateTimeOffset, kIdAlternateOffset, kIdAlternateTimeScaleName}), "100");
  // The reset reloads the stored true, which brings both rows back.
  Reset(kPagePTPC37238);
  EXPECT_TRUE(Box(kIdAlternateTimeOffset).GetValue());
  EXPECT_EQ(ShownOf({kIdAlternateTimeOffset, kIdAlternateOffset, kIdAlternateTimeScaleName}), "111");
  // 2011: no indicator box, the offset always; domain 0 and timeout 2 for a Master.
  Pick(kIdPtpProfileVersion, 0);
  EXPECT_EQ(ShownOf({kIdAlternateTimeOffset, kIdAlternateOffset, kIdAlternateTimeScaleName}), "011");
  EXPECT_EQ(Value(kIdPtpDomain), "0");
  EXPECT_EQ(Value(kIdPtpAnnounceReceiptTimeout), "2");
  Pick(kIdPtpClockType, 2);  // Auto proposes 3
  EXPECT_EQ(Value(kIdPtpAnnounceReceiptTimeout), "3");
}

TEST_F(PtpPagesTest, QualityIdentitiesAndVersionRows) {
  KRTUnitGroup* group = PtpGroup({1, 1, 0, 0, kKRTProtoIPv4});  // multicast Master, PTPv1
  // The own grandmaster identity is built from this MAC with FF:FE inserted.
  group->GetUnit(0)->GetMacAddress()->Parse("02:00:5E:0A:0B:0C", kKRTParseMAC);
  KRTPTPParams* params = group->GetPTPParams();
  params->SetParentClockIdentity(0x0011223344556677ull);
  params->SetTimeSourceChoice(8);
  params->SetGmClockVarianceV1(0xFFFF);
  Open(group);
  EXPECT_EQ(GmClockIdChoice().GetSelection(), 0);
  EXPECT_EQ(Value(kIdGmClockIdText), "02:00:5E:FF:FE:0A:0B:0C");
  EXPECT_EQ(Choice(kIdParentClockId).GetSelection(), 0);  // an own GM: an own parent
  EXPECT_EQ(Value(kIdGmClockVarianceV1), "-1");
  // PTPv1: the PTPv1 block, no time source rows even for a stored Custom.
  EXPECT_EQ(ShownOf({kIdGmClockVarianceV1, kIdGmPriority1, kIdGmTimeSource, kIdGmCustomTimeSource, kIdParentClockId,
                     kIdGmClockIdText}),
            "100000");
  // Item 1 of the GM choice shows the parent row, but the parent's text stays hidden until the
  // parent choice also moves to item 1.
  PickGmClockId(1);
  EXPECT_EQ(ShownOf({kIdParentClockId, kIdParentClockIdText, kIdGmClockIdText}), "101");
  Pick(kIdParentClockId, 1);
  EXPECT_TRUE(Shown(kIdParentClockIdText));
  Pick(kIdPtpVersion, 1);  // PTPv2: no parent row, the time source rows
  EXPECT_EQ(ShownOf({kIdGmClockVarianceV1, kIdGmPriority1, kIdGmTimeSource, kIdGmCustomTimeSource, kIdParentClockId}),
            "01110");
}

TEST_F(PtpPagesTest, PtpPageTextsAndHybridRule) {
  KRTUnitGroup* group = PtpGroup({0x12, 1, 1, 0, kKRTProtoIPv4});
  KRTPTPParams* params = group->GetPTPParams();
  params->SetClockVarianceV1(uint16_t(-4000));
  params->SetMessageTypeSpecific(0x1A);
  params->SetSdoId(0x12);
  params->SetSubdomainName("LAB");
  params->SetDelayMechanism(1);
  KRTPTPUnicastParams* unicast = group->GetPTPUnicastParams();
  unicast->ClearGroupIds();
  // The group IDs are cleared first so that only 0, 1 and 255 are stored.
  for (uint8_t id : {0, 1, 255}) unicast->AddGroupId(id);
  Open(group);
  EXPECT_EQ(Choice(kIdPtpVersion).GetSelection(), 2);
  EXPECT_EQ(Value(kIdPtpClockVarianceV1), "-4000");
  EXPECT_EQ(Value(kIdPtpMessageTypeSpecific), "001a");
  EXPECT_EQ(Value(kIdPtpSdoId), "012");
  EXPECT_EQ(Value(kIdPtpGroupIds), "0,1,255");
  EXPECT_EQ(Choice(kIdPtpSubdomain).GetSelection(), 4);
  EXPECT_EQ(Value(kIdPtpCustomSubdomain), "LAB");
  // PTPv2.1 shows the SDO ID, message type and domain rows but hides the subdomain choice, though
  // that choice still loads item 4.
  EXPECT_EQ(ShownOf({kIdPtpSdoId, kIdPtpMessageTypeSpecific, kIdPtpSubdomain, kIdPtpDomain}), "1101");
  // Hybrid is shown only while the delay mechanism is item 1, the stored value here.
  EXPECT_TRUE(Shown(kIdPtpHybrid));
  Pick(kIdPtpDelayMechanism, 0);
  EXPECT_FALSE(Shown(kIdPtpHybrid));
  Pick(kIdPtpDelayMechanism, 1);
  Click(kIdPtpHybrid, true);
  Pick(kIdPtpVersion, 0);  // PTPv1: E2E fixed, hybrid cleared and hidden, the custom subdomain shown
  EXPECT_FALSE(Shown(kIdPtpHybrid));
  EXPECT_FALSE(Box(kIdPtpHybrid).GetValue());
  EXPECT_FALSE(Enabled(kIdPtpDelayMechanism));
  // PTPv1 also locks the transmission to multicast, item 1.
  EXPECT_FALSE(Enabled(kIdPtpTransmissionType));
  EXPECT_EQ(Choice(kIdPtpTransmissionType).GetSelection(), 1);
  // PTPv1 swaps the SDO ID, message type and domain rows for the subdomain rows and the PTPv1
  // clock variance.
  EXPECT_EQ(ShownOf({kIdPtpSdoId, kIdPtpMessageTypeSpecific, kIdPtpSubdomain, kIdPtpCustomSubdomain, kIdPtpDomain,
                     kIdPtpClockVarianceV1}),
            "001101");
}
