// The editor's OK under Xvfb: an unchanged group keeps its record but for
// the owner; a refused OK keeps the dialog and the group as they were and
// holds no model lock while its box is up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnit.h"
#include "model/KRTVLANSimParams.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxHook.h"

namespace {

using namespace std::chrono_literals;

// Answers the boxes as MessageBoxHook does and, while each is up, asks from
// another thread for the service's and the group's locks.
class LockProbeHook : public MessageBoxHook {
 public:
  LockProbeHook(const KRTDaemon* daemon, const KRTUnitGroup* group) : daemon(daemon), group(group) {}
  ~LockProbeHook() override {
    for (auto& probe : probes) probe.wait();
  }
  bool AllFree() const { return free == probes.size(); }

 protected:
  int Enter(wxDialog* dialog) override {
    probes.push_back(std::async(std::launch::async, [this] {
      KRTLock holdDaemon(daemon);
      KRTLock holdGroup(group);
    }));
    if (probes.back().wait_for(2s) == std::future_status::ready) ++free;
    return MessageBoxHook::Enter(dialog);
  }

 private:
  const KRTDaemon* daemon;
  const KRTUnitGroup* group;
  std::vector<std::future<void>> probes;
  size_t free = 0;
};

// The message boxes a hook answered; the editor itself runs (wxID_NONE).
std::vector<MessageBoxHook::Box> MessageBoxes(MessageBoxHook& hook) {
  hook.OnOtherDialog([](wxDialog*) { return int(wxID_NONE); });
  std::vector<MessageBoxHook::Box> boxes;
  for (const MessageBoxHook::Box& box : hook.Boxes())
    if (box.isMessageBox) boxes.push_back(box);
  return boxes;
}

class UnitGroupOkTest : public EditorTest {
 protected:
  // Runs the dialog modally: OK, and Cancel when OK leaves it open.
  int PressOk() {
    dialog->CallAfter([this] {
      wxCommandEvent ok(wxEVT_BUTTON, KRTRCUnitGroupDialog::kOkId);
      ok.SetEventObject(dialog->FindWindow(KRTRCUnitGroupDialog::kOkId));
      dialog->ProcessWindowEvent(ok);
      if (dialog->IsModal()) {
        stayedOpen = true;
        dialog->EndModal(wxID_CANCEL);
      }
    });
    return dialog->ShowModal();
  }

  // Logged in as "alice"; the group was made by "bob".
  void LogInAsAlice() {
    user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("alice", 1, 0, "pw", 0));
    connection->SetUser(user.get());
  }

  KRTRef<KRTRemoteUser> user;
  bool stayedOpen = false;
};

}  // namespace

TEST_F(UnitGroupOkTest, AnUnchangedGroupKeepsItsRecordButForTheOwner) {
  struct Case {
    const char* name;
    std::function<void(KRTUnitGroup&)> setUp;
  };
  const Case cases[] = {
      {"new NTP group", [](KRTUnitGroup&) {}},
      {"keys and a fast-syncing client",
       [](KRTUnitGroup& g) {
         KRTNTPParams& ntp = *g.GetNTPParams();
         NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {};
         keys[0].keyId = 4;
         keys[0].keyType = 2;
         keys[0].key[0] = 0xAB;
         keys[0].key[2] = 0xCD;  // a zero byte inside
         ntp.SetSymmetricKeys(keys);
         ntp.SetAuthentication(true);
         ntp.SetSymmetricKeyId(4);
         ntp.GetServerAddress()->SetIPv4(0x7F000001);
         ntp.SetPollMode(kKRTNTPPollFastSync);
         ntp.SetRefIdType(0);
         ntp.SetRefIdClock(19);
         ntp.SetRefId(0x58595A00);
       }},
      {"IPv6 with a gateway and an AF class",
       [](KRTUnitGroup& g) {
         g.SetNetworkProtocol(kKRTProtoIPv6);
         g.SetPrefixLength(64);
         for (uint32_t i = 0; i < g.GetUnitCount(); ++i)
           g.GetUnit(i)->GetIPAddress()->SetIPv6(0x2000ull << 48, 0x100 + i);
         g.GetGateway()->SetIPv6(0x2000ull << 48, 1);
         g.SetDSCPClass(3);
         g.SetDSCP(0x1C);
         g.GetNTPParams()->GetServerAddress()->SetIPv6(0, 1);
       }},
      {"simulations on",
       [](KRTUnitGroup& g) {
         g.GetVLANSimParams()->SetActive(true);
         g.GetVLANSimParams()->SetVlanId(4095);
         g.GetVLANSimParams()->SetPriority(1);
         g.GetDateSimParams()->SetActive(true);
         g.GetDateSimParams()->SetSimulatedDateTime(1735718700);  // 1 January 2025 08:05, no seconds
         g.GetDateSimParams()->SetLeapSecondIndicator(1);
         g.SetMacCachePerGroup(1);
         g.SetDSCPClass(5);
         g.SetDSCP(0x3F);
       }},
  };
  LogInAsAlice();
  for (const Case& c : cases) {
    KRTUnitGroup* group = AddGroup(uint32_t(daemon->GetUnitGroupCount()));
    c.setUp(*group);
    group->SetOwner("bob");
    const std::vector<uint8_t> before = Record(group);
    Open(group);
    MessageBoxHook hook;
    MessageBoxes(hook);
    ASSERT_EQ(PressOk(), wxID_OK) << c.name;
    EXPECT_TRUE(MessageBoxes(hook).empty()) << c.name;
    EXPECT_EQ(group->GetOwner(), "alice") << c.name;
    group->SetOwner("bob");
    EXPECT_EQ(Record(group), before) << c.name;
    dialog->Destroy();
  }
}

TEST_F(UnitGroupOkTest, ARefusedOkKeepsDialogAndGroupAndHoldsNoLock) {
  KRTUnitGroup* group = AddGroup(0);
  const std::vector<uint8_t> before = Record(group);
  Open(group);
  Text(kIdSimulatedUnits).ChangeValue("4");
  Text(kIdTtl).ChangeValue("300");  // never its low bits, 44
  LockProbeHook hook(daemon.get(), group);
  MessageBoxes(hook);
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_TRUE(stayedOpen);
  const std::vector<MessageBoxHook::Box> boxes = MessageBoxes(hook);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].message, "\"300\" is not a valid\n value for \"TTL / Hop Limit\"!");
  EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
  EXPECT_EQ(boxes[0].parent, dialog);  // the editor's own box
  EXPECT_TRUE(hook.AllFree());
  EXPECT_EQ(Record(group), before);
  EXPECT_EQ(Value(kIdSimulatedUnits), "4");  // the entries as the user left them
}

TEST_F(UnitGroupOkTest, LimitsAreAMessageAndOverlapsAnError) {
  std::vector<KRTUnitGroup*> groups = AddGroups(*daemon, {0, 1});
  Open(groups[1]);
  Text(kIdFirstMac).ChangeValue("02:4B:52:FF:00:05");  // into group 0
  MessageBoxHook hook;
  MessageBoxes(hook);
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  std::vector<MessageBoxHook::Box> boxes = MessageBoxes(hook);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].message, "One or more MAC address(es)\nalready in use in \"group 0\"!");
  EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
  Text(kIdFirstMac).ChangeValue("02:4B:52:FE:00:00");  // below the service's minimum
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  boxes = MessageBoxes(hook);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Message");
  EXPECT_TRUE(boxes[1].style & wxICON_INFORMATION);
}
