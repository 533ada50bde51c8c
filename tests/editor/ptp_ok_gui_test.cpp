// OK on PTP groups under Xvfb: an unchanged group keeps its record but for
// the owner, whatever its role and profile; a profile answer that changes
// the network protocol shows it and checks its addresses first.
#include <gtest/gtest.h>

#include <functional>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnit.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxHook.h"

namespace {

// Drives the unit group dialog on PTP groups and records the message boxes shown while OK is
// pressed.
class PtpOkTest : public EditorTest {
 protected:
  // Runs the dialog modally: OK, and Cancel when OK leaves it open.
  int PressOk() {
    // Any dialog other than a message box is closed with wxID_NONE, so a nested dialog cannot
    // block the run.
    hook.OnOtherDialog([](wxDialog*) { return int(wxID_NONE); });
    // Queued to run once ShowModal's event loop starts, it sends the OK button's event as a click
    // would.
    dialog->CallAfter([this] {
      wxCommandEvent ok(wxEVT_BUTTON, KRTRCUnitGroupDialog::kOkId);
      ok.SetEventObject(dialog->FindWindow(KRTRCUnitGroupDialog::kOkId));
      dialog->ProcessWindowEvent(ok);
      // Still being modal after OK means OK was refused; ending with Cancel lets ShowModal return
      // instead of waiting.
      if (dialog->IsModal()) {
        stayedOpen = true;
        dialog->EndModal(wxID_CANCEL);
      }
    });
    // Gives wxID_OK when OK closed the dialog and wxID_CANCEL when OK left it open.
    return dialog->ShowModal();
  }

  // Only message boxes with the given title, such as "Error" for refusals and "Attention" for
  // questions.
  std::vector<MessageBoxHook::Box> Boxes(const char* title) const {
    std::vector<MessageBoxHook::Box> boxes;
    for (const MessageBoxHook::Box& box : hook.Boxes())
      if (box.isMessageBox && box.title == title) boxes.push_back(box);
    return boxes;
  }

  // Adds a group at the next index and makes it a PTP group with the given transmission type,
  // clock mode and profile.
  KRTUnitGroup* PtpGroup(int32_t transmission, uint8_t clockMode, uint8_t profile) {
    KRTUnitGroup* group = AddGroup(uint32_t(daemon->GetUnitGroupCount()));
    group->SetKind(kKRTKindPTP);
    KRTPTPParams* params = group->GetPTPParams();
    params->SetTransmissionType(transmission);
    params->SetClockMode(clockMode);
    params->SetProfile(profile);
    // A Slave needs its master.
    group->GetPTPUnicastParams()->GetPrimaryMasterAddress()->SetIPv4(0xAC1A0009);  // 172.26.0.9
    return group;
  }

  // A group of the layer 2: its units have no IP address.
  static void OnLayerTwo(KRTUnitGroup& group) {
    group.SetNetworkProtocol(kKRTProtoIEEE8023);
    // Clears each unit's IPv4 address, as units on IEEE 802.3 carry none.
    for (uint32_t i = 0; i < group.GetUnitCount(); ++i) group.GetUnit(i)->GetIPAddress()->SetIPv4(0);
  }

  MessageBoxHook hook;
  bool stayedOpen = false;
};

}  // namespace

TEST_F(PtpOkTest, AnUnchangedGroupKeepsItsRecordButForTheOwner) {
  struct Case {
    const char* name;
    int32_t transmission;
    uint8_t clockMode, profile;
    std::function<void(KRTUnitGroup&)> setUp;
  };
  // The set-up for cases that need nothing beyond PtpGroup.
  const auto none = [](KRTUnitGroup&) {};
  std::vector<Case> cases;
  // Unicast profiles 0 to 3 and multicast profiles 0 to 4, each as Master and as Slave.
  for (uint8_t profile = 0; profile < 4; ++profile)
    for (uint8_t clock : {0, 1}) cases.push_back({"unicast", 0, clock, profile, none});
  for (uint8_t profile = 0; profile < 5; ++profile)
    for (uint8_t clock : {0, 1}) cases.push_back({"multicast", 1, clock, profile, none});
  // Edge values such as an offset of INT32_MIN and domain 254 must come back unchanged through the
  // form.
  cases.push_back({"multicast Auto, C37.238-2017 on IEEE 802.3", 1, 2, 1, [](KRTUnitGroup& g) {
                     OnLayerTwo(g);
                     KRTPTPProfileParams* profile = g.GetPTPProfileParams();
                     profile->SetPowerProfileVersion(1);
                     profile->SetGrandmasterId(0x1234);
                     profile->SetStdUtcOffset(INT32_MIN);
                     profile->SetIncludeAtoi(false);
                     g.GetPTPParams()->SetDomainNumber(254);
                   }});
  cases.push_back({"multicast Master, PTPv1", 1, 0, 0, [](KRTUnitGroup& g) {
                     KRTPTPParams* params = g.GetPTPParams();
                     params->SetVersion(1);
                     // The negative variance as the 16-bit value it is stored as.
                     params->SetClockVarianceV1(uint16_t(-4000));
                     params->SetGmClockVarianceV1(0xFFFF);
                     params->SetSubdomainName("LAB");
                     params->SetGrandmasterIdentity(0x0011223344556677ull);
                   }});
  cases.push_back({"multicast Slave, PTPv2.1 on IPv6", 1, 1, 0, [](KRTUnitGroup& g) {
                     g.SetNetworkProtocol(kKRTProtoIPv6);
                     g.SetPrefixLength(64);
                     for (uint32_t i = 0; i < g.GetUnitCount(); ++i)
                       g.GetUnit(i)->GetIPAddress()->SetIPv6(0x2000ull << 48, 0x100 + i);
                     KRTPTPParams* params = g.GetPTPParams();
                     params->SetVersion(0x12);
                     params->SetSdoId(0x234);
                     params->SetIPv6MulticastScope(5);
                     params->SetMessageTypeSpecific(0x1A);
                   }});
  // Accuracy 0x80 has no item in the choice; the check after the loop reads this group back.
  cases.push_back({"multicast Master, unlisted accuracy and a custom time source", 1, 0, 3, [](KRTUnitGroup& g) {
                     KRTPTPParams* params = g.GetPTPParams();
                     params->SetClockAccuracy(0x80);
                     params->SetTimeSourceChoice(8);
                     params->SetTimeSource(0x7);
                     KRTPTPProfileParams* profile = g.GetPTPProfileParams();
                     profile->SetSystemFrameRate(6);
                     profile->SetCustomFrameRate(30);
                     profile->SetCurrentLocalOffset(-3600);
                   }});
  cases.push_back({"unicast Slave with load balancing on IEEE 802.3", 0, 1, 1, [](KRTUnitGroup& g) {
                     OnLayerTwo(g);
                     KRTPTPUnicastParams* unicast = g.GetPTPUnicastParams();
                     unicast->SetUseLoadBalancing(true);
                     unicast->GetPrimaryMasterAddress()->Parse("02:4B:52:AA:00:01", kKRTParseMAC);
                     unicast->GetAlternateMasterAddress()->Parse("02:4B:52:AA:00:02", kKRTParseMAC);
                   }});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " clock " << int(c.clockMode) << " profile " << int(c.profile));
    KRTUnitGroup* group = PtpGroup(c.transmission, c.clockMode, c.profile);
    c.setUp(*group);
    // Gives the group an owner before its record is taken for the comparison after OK.
    group->SetOwner("Anonymous");
    const std::vector<uint8_t> before = Record(group);
    Open(group);
    ASSERT_EQ(PressOk(), wxID_OK);
    // Questions may come (and are answered No); nothing is refused.
    EXPECT_TRUE(Boxes("Error").empty());
    EXPECT_TRUE(Boxes("ERROR").empty());
    // The record after OK must equal the one taken before it.
    EXPECT_EQ(Record(group), before);
    // Only the dialog is destroyed; the group stays in the daemon, so each case adds one more
    // group.
    dialog->Destroy();
  }
  // The accuracy without an item of its choice stays what it was.
  EXPECT_EQ(daemon->GetUnitGroup(daemon->GetUnitGroupCount() - 2)->GetPTPParams()->GetClockAccuracy(), 0x80);
}

TEST_F(PtpOkTest, AProtocolAnswerShowsTheProtocolAndChecksItsAddresses) {
  KRTUnitGroup* group = PtpGroup(0, 1, 1);  // unicast Telecom G.8265.1 Slave
  OnLayerTwo(*group);
  const std::vector<uint8_t> before = Record(group);
  Open(group);
  Text(kIdFirstIPv4).ChangeValue("0.0.0.0");
  hook.Answer(wxID_YES);  // IPv4, please
  // OK is refused, so the dialog stays open and PressOk cancels it.
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_TRUE(stayedOpen);
  // Exactly one question about the protocol, then exactly one refusal for the address.
  ASSERT_EQ(Boxes("Attention").size(), 1u);
  const std::vector<MessageBoxHook::Box> refusals = Boxes("Error");
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].message, "\"0.0.0.0\" is not a valid\n value for \"First IP Address\"!");
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), 0);  // the Main page shows IPv4
  EXPECT_TRUE(Shown(kIdFirstIPv4));
  EXPECT_TRUE(Shown(kIdPtpPrimaryMasterIPv4));
  // Neither the refusal nor the cancel changed the stored group.
  EXPECT_EQ(Record(group), before);
  dialog->Destroy();

  // With a valid address the group is saved with IPv4 units from it.
  Open(group);
  // A valid first address; the units are numbered up from it, so unit 9 gets .10.
  Text(kIdFirstIPv4).ChangeValue("172.26.3.1");
  hook.Answer(wxID_YES);
  EXPECT_EQ(PressOk(), wxID_OK);
  EXPECT_EQ(group->GetNetworkProtocol(), kKRTProtoIPv4);
  EXPECT_EQ(group->GetUnit(0)->GetIPAddress()->ToString(true), "172.26.3.1");
  EXPECT_EQ(group->GetUnit(9)->GetIPAddress()->ToString(true), "172.26.3.10");
  // The primary master's stored IPv4 address after the switch.
  EXPECT_EQ(group->GetPTPUnicastParams()->GetPrimaryMasterAddress()->ToString(true), "172.26.0.1");
}

TEST_F(PtpOkTest, RefusalsNameTheFieldsAsThePageShowsThem) {
  KRTUnitGroup* group = PtpGroup(0, 1, 0);  // unicast Slave
  Open(group);
  Click(kIdPtpLoadBalancing, true);
  // Eight group IDs are refused, and the message names the field by its label on the page.
  Text(kIdPtpGroupIds).ChangeValue("1,2,3,4,5,6,7,8");
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  ASSERT_EQ(Boxes("Error").size(), 1u);
  EXPECT_EQ(Boxes("Error")[0].message, "\"1,2,3,4,5,6,7,8\" is not a valid\n value for \"Group IDs\"!");
  // A valid list with an empty entry, and a host name where only an address is accepted.
  Text(kIdPtpGroupIds).ChangeValue("1,,2");
  Text(kIdPtpPrimaryMasterIPv4).ChangeValue("localhost");
  // Reset so that the next PressOk reports its own outcome.
  stayedOpen = false;
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  ASSERT_EQ(Boxes("Error").size(), 2u);
  // For a unicast Slave, the primary master field is labelled "Primary Controller Address".
  EXPECT_EQ(Boxes("Error")[1].message, "\"localhost\" is not a valid\n value for \"Primary Controller Address\"!");
  Text(kIdPtpPrimaryMasterIPv4).ChangeValue("127.0.0.1");
  EXPECT_EQ(PressOk(), wxID_OK);
  // The empty entry of "1,,2" is dropped on save.
  EXPECT_EQ(group->GetPTPUnicastParams()->GetGroupIds(), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(group->GetPTPUnicastParams()->GetPrimaryMasterAddress()->ToString(true), "127.0.0.1");
}

TEST_F(PtpOkTest, TheAlternateMasterBoxOffRemovesTheStoredOne) {
  KRTUnitGroup* group = PtpGroup(0, 1, 0);                                         // unicast Slave
  // A stored alternate master makes the dialog open with its box checked.
  group->GetPTPUnicastParams()->GetAlternateMasterAddress()->SetIPv4(0xAC1A000A);  // 172.26.0.10
  Open(group);
  ASSERT_TRUE(Box(kIdPtpAlternateMaster).GetValue());
  Click(kIdPtpAlternateMaster, false);
  ASSERT_EQ(PressOk(), wxID_OK);
  EXPECT_TRUE(group->GetPTPUnicastParams()->GetAlternateMasterAddress()->IsZero());
  dialog->Destroy();
  // Reopening shows the box off, as the stored address is now zero.
  Open(group);
  EXPECT_FALSE(Box(kIdPtpAlternateMaster).GetValue());
}

// PTPv1 has no profiles: a profile the hidden choice still holds has no
// rows, pages or questions, and the group is saved with "Custom".
TEST_F(PtpOkTest, PtpV1SavesTheCustomProfile) {
  for (const uint8_t profile : {1, 2, 3}) {  // C37.238, G.8275.1, SMPTE
    SCOPED_TRACE(testing::Message() << "profile " << int(profile));
    // Each group is a multicast Master on layer 2 with the 2017 C37.238 edition stored.
    KRTUnitGroup* group = PtpGroup(1, 0, profile);  // multicast Master
    group->GetPTPProfileParams()->SetPowerProfileVersion(1);
    OnLayerTwo(*group);
    Open(group);
    // The way a user gets there: to unicast and back through PTPv1, which
    // brings the remembered multicast profile back.
    Pick(kIdPtpTransmissionType, 0);
    // Version item 0 is PTPv1.
    Pick(kIdPtpVersion, 0);
    ASSERT_EQ(Choice(kIdPtpTransmissionType).GetSelection(), 1);
    EXPECT_EQ(Choice(kIdPtpProfile).GetSelection(), profile);  // kept, hidden
    EXPECT_FALSE(Shown(kIdPtpProfile));
    EXPECT_FALSE(Shown(kIdPtpProfileVersion));
    EXPECT_FALSE(Shown(kIdPtpDestinationMac));
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Main", "Special", "PTP", "PTP Quality"}));
    EXPECT_EQ(Choice(kIdPtpClockType).GetCount(), 3u);  // Auto too, as for "Custom"
    ASSERT_EQ(PressOk(), wxID_OK);
    EXPECT_TRUE(Boxes("Attention").empty());  // no profile's question
    EXPECT_EQ(group->GetPTPParams()->GetVersion(), 1);
    // Saved as profile 0, the Custom one, whatever the hidden choice held.
    EXPECT_EQ(group->GetPTPParams()->GetProfile(), 0);
    EXPECT_EQ(group->GetPTPParams()->GetDelayMechanism(), 1);  // E2E, as PTPv1 fixes it
    dialog->Destroy();
  }
}
