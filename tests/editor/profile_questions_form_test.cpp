// The profile questions on the editor's form: a protocol changed by an
// answer is read and checked again before the next question, and the
// answers reach the form that the save writes.
#include <gtest/gtest.h>

#include "editor/FormFixtures.h"
#include "editor/ProfileQuestions.h"
#include "editor/UnitGroupFormSave.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnit.h"
#include "model/KRTVLANSimParams.h"

namespace {

// The position of Telecom G.8265.1 in the unicast profile list.
constexpr uint8_t kPtpProfileG82651 = 1;

// A unicast Telecom G.8265.1 Slave on IEEE 802.3.
UnitGroupForm G82651SlaveOnLayerTwo() {
  UnitGroupForm form = ValidNtpForm();
  form.main.mode = kKRTKindPTP;
  form.main.protocol = 2;
  PtpPageForm& page = form.ptp.page;
  page.transmission = kPtpUnicast;
  page.clockType = kPtpSlave;
  page.profile = kPtpProfileG82651;
  return form;
}

class ProfileQuestionsFormTest : public ::testing::Test {
 protected:
  std::optional<FormFailure> Ask(UnitGroupForm& form, int yes) {
    const ServiceSnapshot service = GatherServiceSnapshot(*daemon, nullptr);
    return AskProfileQuestions(form, service, [&](const FormQuestion& q) {
      asked.push_back(q.text.substr(0, q.text.find('\n')));
      return yes-- > 0;
    });
  }

  KRTRef<KRTDaemon> daemon = NewDaemon(2);
  std::vector<std::string> asked;
};

}  // namespace

TEST_F(ProfileQuestionsFormTest, AProtocolAnswerIsCheckedAsTheNewProtocolReads) {
  UnitGroupForm form = G82651SlaveOnLayerTwo();
  form.main.firstIPv4 = "0.0.0.0";
  std::optional<FormFailure> failure = Ask(form, 9);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, FailureKind::kInvalidValue);
  EXPECT_EQ(failure->label, "First IP Address:");
  EXPECT_EQ(failure->value, "0.0.0.0");
  EXPECT_EQ(form.main.protocol, 0);  // the dialog shows the IPv4 fields
  EXPECT_EQ(asked.size(), 1u);       // no question after the refusal

  // A master text that does not read for IPv4.
  form = G82651SlaveOnLayerTwo();
  form.ptp.page.primaryMaster.ipv4 = "localhost";
  failure = Ask(form, 9);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->label, "Primary Master Address");
}

TEST_F(ProfileQuestionsFormTest, YesSavesIPv4UnitsFromTheTypedAddress) {
  UnitGroupForm form = G82651SlaveOnLayerTwo();
  form.main.firstIPv4 = "172.26.1.1";
  form.ptp.page.domain = "9";
  ASSERT_FALSE(Ask(form, 9));
  EXPECT_EQ(form.main.protocol, 0);
  EXPECT_EQ(form.ptp.page.domain, "4");
  EXPECT_EQ(form.ptp.page.announceInterval, 1);
  KRTRef<KRTUnitGroup> group = NewGroup(5);
  SaveUnitGroupForm(form, NtpKeyTable{}, "alice", *group);
  EXPECT_EQ(group->GetNetworkProtocol(), kKRTProtoIPv4);
  EXPECT_EQ(group->GetUnit(0)->GetIPAddress()->ToString(true), "172.26.1.1");
  EXPECT_EQ(group->GetUnit(9)->GetIPAddress()->ToString(true), "172.26.1.10");
  EXPECT_EQ(group->GetPTPParams()->GetDomainNumber(), 4);
  EXPECT_EQ(group->GetPTPUnicastParams()->GetPrimaryMasterAddress()->ToString(true), "172.26.0.1");
}

TEST_F(ProfileQuestionsFormTest, C37238OnIPv4BecomesALayerTwoGroup) {
  UnitGroupForm form = ValidNtpForm();
  form.main.mode = kKRTKindPTP;
  form.main.ttl = "64";
  PtpPageForm& page = form.ptp.page;
  page.transmission = kPtpMulticast;
  page.clockType = kPtpMaster;
  page.profile = kPtpProfileC37238;
  page.profileVersion = 0;
  form.special.vlan = false;
  form.special.priority = 1;
  ASSERT_FALSE(Ask(form, 2));  // IEEE 802.3 and VLAN
  EXPECT_EQ(asked.front(), "IEEE 802.3 shall be used in C37.238 profiles.");
  EXPECT_EQ(asked.back(), "Delay mechanism shall be P2P in C37.238 profiles.");  // no TTL question
  EXPECT_EQ(form.main.protocol, 2);
  EXPECT_TRUE(form.special.vlan);
  EXPECT_EQ(form.special.vlanId, "0");
  EXPECT_EQ(form.special.priority, 4);
  EXPECT_EQ(form.main.ttl, "64");
  KRTRef<KRTUnitGroup> group = NewGroup(5);
  SaveUnitGroupForm(form, NtpKeyTable{}, "alice", *group);
  EXPECT_EQ(group->GetNetworkProtocol(), kKRTProtoIEEE8023);
  EXPECT_TRUE(group->GetUnit(3)->GetIPAddress()->IsZero());  // no IP address in a layer-2 group
  EXPECT_EQ(group->GetVLANSimParams()->GetPriority(), 4);

  // Answered No it stays on IPv4 and is asked about the TTL.
  form = ValidNtpForm();
  form.main.mode = kKRTKindPTP;
  form.ptp.page.profile = kPtpProfileC37238;
  form.ptp.page.clockType = kPtpMaster;
  asked.clear();
  ASSERT_FALSE(Ask(form, 0));
  EXPECT_EQ(asked.back(), "Default TTL for multicast packets is '1'.");
  EXPECT_EQ(form.main.protocol, 0);
}

TEST_F(ProfileQuestionsFormTest, AControllerAnsweredToIPv4NeedsItsIPv4List) {
  FormControllerLists lists;
  lists.Add(kKRTProtoIEEE8023, "02:4B:52:FF:01:00");
  UnitGroupForm form = SecureControllerForm(lists);
  form.main.protocol = 2;
  form.ptp.page.profile = kPtpProfileG82651;
  std::optional<FormFailure> failure = Ask(form, 9);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->title, "ERROR");
  EXPECT_EQ(failure->text, "Please configure at least one\nControlled Master Address!");
  EXPECT_EQ(asked.size(), 1u);

  // With entries of its own, the IPv4 list is what the group keeps.
  lists.Add(kKRTProtoIPv4, "172.27.0.9");
  form = SecureControllerForm(lists, true);
  form.main.protocol = 2;
  form.ptp.page.profile = kPtpProfileG82651;
  ASSERT_FALSE(Ask(form, 9));
  KRTRef<KRTUnitGroup> group = NewGroup(5);
  SaveUnitGroupForm(form, NtpKeyTable{}, "alice", *group);
  const KRTPTPUnicastParams& unicast = *group->GetPTPUnicastParams();
  ASSERT_EQ(unicast.GetMasterAddressCount(), 1u);
  EXPECT_EQ(KRTPTPUnicastParams::GetEntryAddress(unicast.GetMasterAddress(0))->ToString(), "172.27.0.9");
  EXPECT_EQ(group->GetUnit(9)->GetPeerAddress(0), unicast.GetMasterAddress(0));
}
