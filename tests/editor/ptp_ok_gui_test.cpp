// OK on PTP groups under Xvfb: a profile answer that changes the network
// protocol shows it and checks its addresses first; refusals name the fields
// as the page shows them.
#include <gtest/gtest.h>

#include <functional>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnit.h"
#include "support/EditorFixture.h"
#include "support/EditorGroups.h"
#include "support/MessageBoxHook.h"

namespace {

class PtpOkTest : public EditorTest {
 protected:
  PtpOkTest() {
    hook.OnOtherDialog([](wxDialog*) { return int(wxID_NONE); });
  }  // the editor itself runs

  std::vector<MessageBoxHook::Box> Boxes(const char* title) const {
    std::vector<MessageBoxHook::Box> boxes;
    for (const MessageBoxHook::Box& box : hook.Boxes())
      if (box.isMessageBox && box.title == title) boxes.push_back(box);
    return boxes;
  }

  KRTUnitGroup* PtpGroup(int32_t transmission, uint8_t clockMode, uint8_t profile) {
    KRTUnitGroup* group = AddGroup(uint32_t(daemon->GetUnitGroupCount()));
    MakePtp(*group, transmission, clockMode, profile);
    return group;
  }

  MessageBoxHook hook;
};

}  // namespace

TEST_F(PtpOkTest, AProtocolAnswerShowsTheProtocolAndChecksItsAddresses) {
  KRTUnitGroup* group = PtpGroup(0, 1, 1);  // unicast Telecom G.8265.1 Slave
  OnLayerTwo(*group);
  const std::vector<uint8_t> before = Record(group);
  Open(group);
  Text(kIdFirstIPv4).ChangeValue("0.0.0.0");
  hook.Answer(wxID_YES);  // IPv4, please
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(Boxes("Attention").size(), 1u);
  const std::vector<MessageBoxHook::Box> refusals = Boxes("Error");
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].message, "\"0.0.0.0\" is not a valid\n value for \"First IP Address\"!");
  EXPECT_EQ(Choice(kIdNetworkProtocol).GetSelection(), 0);  // the Main page shows IPv4
  EXPECT_TRUE(Shown(kIdFirstIPv4));
  EXPECT_TRUE(Shown(kIdPtpPrimaryMasterIPv4));
  EXPECT_EQ(Record(group), before);
  dialog->Destroy();

  // With a valid address the group is saved with IPv4 units from it.
  Open(group);
  Text(kIdFirstIPv4).ChangeValue("172.26.3.1");
  hook.Answer(wxID_YES);
  EXPECT_EQ(PressOk(), wxID_OK);
  EXPECT_EQ(group->GetNetworkProtocol(), kKRTProtoIPv4);
  EXPECT_EQ(group->GetUnit(0)->GetIPAddress()->ToString(true), "172.26.3.1");
  EXPECT_EQ(group->GetUnit(9)->GetIPAddress()->ToString(true), "172.26.3.10");
  EXPECT_EQ(group->GetPTPUnicastParams()->GetPrimaryMasterAddress()->ToString(true), "172.26.0.1");
}

TEST_F(PtpOkTest, RefusalsNameTheFieldsAsThePageShowsThem) {
  KRTUnitGroup* group = PtpGroup(0, 1, 0);  // unicast Slave
  Open(group);
  Click(kIdPtpLoadBalancing, true);
  Text(kIdPtpGroupIds).ChangeValue("1,2,3,4,5,6,7,8");
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  ASSERT_EQ(Boxes("Error").size(), 1u);
  EXPECT_EQ(Boxes("Error")[0].message, "\"1,2,3,4,5,6,7,8\" is not a valid\n value for \"Group IDs\"!");
  Text(kIdPtpGroupIds).ChangeValue("1,,2");
  Text(kIdPtpPrimaryMasterIPv4).ChangeValue("localhost");
  stayedOpen = false;
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  ASSERT_EQ(Boxes("Error").size(), 2u);
  EXPECT_EQ(Boxes("Error")[1].message, "\"localhost\" is not a valid\n value for \"Primary Controller Address\"!");
  Text(kIdPtpPrimaryMasterIPv4).ChangeValue("127.0.0.1");
  EXPECT_EQ(PressOk(), wxID_OK);
  EXPECT_EQ(group->GetPTPUnicastParams()->GetGroupIds(), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(group->GetPTPUnicastParams()->GetPrimaryMasterAddress()->ToString(true), "127.0.0.1");
}

TEST_F(PtpOkTest, TheAlternateMasterBoxOffRemovesTheStoredOne) {
  KRTUnitGroup* group = PtpGroup(0, 1, 0);                                         // unicast Slave
  group->GetPTPUnicastParams()->GetAlternateMasterAddress()->SetIPv4(0xAC1A000A);  // 172.26.0.10
  Open(group);
  ASSERT_TRUE(Box(kIdPtpAlternateMaster).GetValue());
  Click(kIdPtpAlternateMaster, false);
  ASSERT_EQ(PressOk(), wxID_OK);
  EXPECT_TRUE(group->GetPTPUnicastParams()->GetAlternateMasterAddress()->IsZero());
  dialog->Destroy();
  Open(group);
  EXPECT_FALSE(Box(kIdPtpAlternateMaster).GetValue());
}

// PTPv1 has no profiles: a profile the hidden choice still holds has no
// rows, pages or questions, and the group is saved with "Custom".
TEST_F(PtpOkTest, PtpV1SavesTheCustomProfile) {
  for (const uint8_t profile : {1, 2, 3}) {  // C37.238, G.8275.1, SMPTE
    SCOPED_TRACE(testing::Message() << "profile " << int(profile));
    KRTUnitGroup* group = PtpGroup(1, 0, profile);  // multicast Master
    group->GetPTPProfileParams()->SetPowerProfileVersion(1);
    OnLayerTwo(*group);
    Open(group);
    // The way a user gets there: to unicast and back through PTPv1, which
    // brings the remembered multicast profile back.
    Pick(kIdPtpTransmissionType, 0);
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
    EXPECT_EQ(group->GetPTPParams()->GetProfile(), 0);
    EXPECT_EQ(group->GetPTPParams()->GetDelayMechanism(), 1);  // E2E, as PTPv1 fixes it
    dialog->Destroy();
  }
}
