// The editor's OK under Xvfb: an unchanged group keeps its record but for
// the owner; a refused OK keeps the dialog and the group as they were and
// holds no model lock while its box is up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnit.h"
#include "model/KRTVLANSimParams.h"
#include "support/EditorFixture.h"
#include "support/EditorGroups.h"
#include "support/MessageBoxHook.h"

namespace {

using namespace std::chrono_literals;

// Answers the boxes as MessageBoxHook does and, while each is up, asks from
// another thread for the service's and the group's locks.
class LockProbeHook : public MessageBoxHook {
 public:
  // Keeps both pointers for the probes, so the service and the group must outlive the hook.
  LockProbeHook(const KRTDaemon* daemon, const KRTUnitGroup* group) : daemon(daemon), group(group) {}
  // Waits for every probe before the hook goes. A probe still blocked on a lock keeps this waiting
  // until that lock is released, so no probe thread outlives the pointers it uses.
  ~LockProbeHook() override {
    for (auto& probe : probes) probe.wait();
  }
  // True when each box's probe took both locks within two seconds. With no box shown, 0 equals 0
  // and it is also true.
  bool AllFree() const { return free == probes.size(); }

 protected:
  // Runs on the thread that shows the dialog, before the box is answered, so the box is still up
  // while the probe runs.
  int Enter(wxDialog* dialog) override {
    // Takes the service's lock and then the group's on another thread. The probe can only finish
    // if neither is held, in particular by the thread that shows the box.
    probes.push_back(std::async(std::launch::async, [this] {
      KRTLock holdDaemon(daemon);
      KRTLock holdGroup(group);
    }));
    // Counts as free only if the probe finished within the wait. A late probe stays in probes, and
    // the destructor waits for it.
    if (probes.back().wait_for(2s) == std::future_status::ready) ++free;
    // Only then is the box answered, as the base hook answers it.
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
  // Called once before PressOk to set how other dialogs are handled, and again afterwards to read
  // the answered boxes. Each call sets the handler again. The filter drops each entry that is not
  // a message box, such as the editor dialog itself.
  hook.OnOtherDialog([](wxDialog*) { return int(wxID_NONE); });
  std::vector<MessageBoxHook::Box> boxes;
  for (const MessageBoxHook::Box& box : hook.Boxes())
    if (box.isMessageBox) boxes.push_back(box);
  return boxes;
}

// Adds a logged-in user to the editor fixture, so that OK has someone to record as the owner.
class UnitGroupOkTest : public EditorTest {
 protected:
  // Logged in as "alice"; the group was made by "bob".
  void LogInAsAlice() {
    // Adopt takes over the new user.
    user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("alice", 1, 0, "pw", 0));
    // Whoever is set here is the owner that OK writes into the group.
    connection->SetUser(user.get());
  }

  // Held by the fixture so the user set on the connection stays alive for the whole test.
  KRTRef<KRTRemoteUser> user;
};

}  // namespace

// Every kind of group, its pages built as its settings show them: what OK
// saves (and the service is sent) is the record the group had.
TEST_F(UnitGroupOkTest, AnUnchangedGroupKeepsItsRecordButForTheOwner) {
  // name labels the case's failures through SCOPED_TRACE. setUp shapes the new group before its
  // record is taken.
  struct Case {
    std::string name;
    std::function<void(KRTUnitGroup&)> setUp;
  };
  std::vector<Case> cases = {
      {"new NTP group", [](KRTUnitGroup&) {}},
      {"keys and a fast-syncing client",
       [](KRTUnitGroup& g) {
         KRTNTPParams& ntp = *g.GetNTPParams();
         // Zero-initialised, so only the first entry is filled in.
         NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {};
         keys[0].keyId = 4;
         keys[0].keyType = 2;
         keys[0].key[0] = 0xAB;
         keys[0].key[2] = 0xCD;  // a zero byte inside
         ntp.SetSymmetricKeys(keys);
         ntp.SetAuthentication(true);
         // The same id as keys[0].keyId, so authentication names the key that is set.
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
         // Each unit gets its own low half, 0x100 + i: unit 0 gets 0x100 and unit 1 gets 0x101.
         // All share the high half 0x2000 << 48.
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
      {"PTPv2.1 unicast Controller with security", [](KRTUnitGroup& g) { MakeSecureController(g, 4); }},
  };
  // Returns a setUp that captures the three values by copy, so each pushed case keeps its own.
  const auto ptp = [](int32_t transmission, uint8_t clockMode, uint8_t profile) {
    return [=](KRTUnitGroup& g) { MakePtp(g, transmission, clockMode, profile); };
  };
  // Four profiles times two clock modes adds 8 unicast cases, named for example "unicast 1/3". The
  // uint8_t values print as numbers.
  for (uint8_t profile = 0; profile < 4; ++profile)
    for (uint8_t clock : {0, 1})
      cases.push_back({"unicast " + std::to_string(clock) + "/" + std::to_string(profile), ptp(0, clock, profile)});
  // Five profiles times two clock modes adds 10 multicast cases.
  for (uint8_t profile = 0; profile < 5; ++profile)
    for (uint8_t clock : {0, 1})
      cases.push_back({"multicast " + std::to_string(clock) + "/" + std::to_string(profile), ptp(1, clock, profile)});
  cases.push_back({"multicast Auto, C37.238-2017 on IEEE 802.3", [](KRTUnitGroup& g) {
                     MakePtp(g, 1, 2, 1);
                     OnLayerTwo(g);
                     KRTPTPProfileParams* profile = g.GetPTPProfileParams();
                     profile->SetPowerProfileVersion(1);
                     profile->SetGrandmasterId(0x1234);
                     // The lowest value the offset can hold.
                     profile->SetStdUtcOffset(INT32_MIN);
                     profile->SetIncludeAtoi(false);
                     g.GetPTPParams()->SetDomainNumber(254);
                   }});
  cases.push_back({"multicast Master, PTPv1", [](KRTUnitGroup& g) {
                     MakePtp(g, 1, 0, 0);
                     KRTPTPParams* params = g.GetPTPParams();
                     params->SetVersion(1);
                     // Wraps to 65536 − 4000 = 61536.
                     params->SetClockVarianceV1(uint16_t(-4000));
                     params->SetGmClockVarianceV1(0xFFFF);
                     params->SetSubdomainName("LAB");
                     params->SetGrandmasterIdentity(0x0011223344556677ull);
                   }});
  cases.push_back({"multicast Slave, PTPv2.1 on IPv6", [](KRTUnitGroup& g) {
                     MakePtp(g, 1, 1, 0);
                     g.SetNetworkProtocol(kKRTProtoIPv6);
                     g.SetPrefixLength(64);
                     for (uint32_t i = 0; i < g.GetUnitCount(); ++i)  // beside the NTP group's
                       g.GetUnit(i)->GetIPAddress()->SetIPv6(0x2000ull << 48, 0x200 + i);
                     KRTPTPParams* params = g.GetPTPParams();
                     params->SetVersion(0x12);
                     params->SetSdoId(0x234);
                     params->SetIPv6MulticastScope(5);
                     params->SetMessageTypeSpecific(0x1A);
                   }});
  cases.push_back({"multicast Master, unknown accuracy and a custom time source", [](KRTUnitGroup& g) {
                     MakePtp(g, 1, 0, 3);
                     KRTPTPParams* params = g.GetPTPParams();
                     params->SetClockAccuracy(0xFE);
                     params->SetTimeSourceChoice(8);
                     params->SetTimeSource(0x7);
                     KRTPTPProfileParams* profile = g.GetPTPProfileParams();
                     profile->SetSystemFrameRate(6);
                     profile->SetCustomFrameRate(30);
                     profile->SetCurrentLocalOffset(-3600);
                   }});
  cases.push_back({"unicast Slave with load balancing on IEEE 802.3", [](KRTUnitGroup& g) {
                     MakePtp(g, 0, 1, 1);
                     OnLayerTwo(g);
                     KRTPTPUnicastParams* unicast = g.GetPTPUnicastParams();
                     unicast->SetUseLoadBalancing(true);
                     unicast->GetPrimaryMasterAddress()->Parse("02:4B:52:AA:00:01", kKRTParseMAC);
                     unicast->GetAlternateMasterAddress()->Parse("02:4B:52:AA:00:02", kKRTParseMAC);
                   }});
  // Done once: every case's OK then stamps alice as the owner.
  LogInAsAlice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index is the current group count, so each case adds a new group. The groups of earlier
    // cases stay in the service, which is why addresses differ from case to case.
    KRTUnitGroup* group = AddGroup(uint32_t(daemon->GetUnitGroupCount()));
    c.setUp(*group);
    // Set after setUp, so the record taken next holds bob.
    group->SetOwner("bob");
    const std::vector<uint8_t> before = Record(group);
    Open(group);
    MessageBoxHook hook;
    // Sets the dialog handler before OK is pressed.
    MessageBoxes(hook);
    // On failure, prints the message of the last box answered, if there was one.
    ASSERT_EQ(PressOk(), wxID_OK) << (MessageBoxes(hook).empty() ? "" : MessageBoxes(hook).back().message);
    // Questions may come (and are answered No); nothing is refused.
    for (const MessageBoxHook::Box& box : MessageBoxes(hook)) EXPECT_EQ(box.title, "Attention") << box.message;
    EXPECT_EQ(group->GetOwner(), "alice");
    // Puts bob back, so the byte compare checks everything except the owner.
    group->SetOwner("bob");
    EXPECT_EQ(Record(group), before);
    // Destroyed before the next case opens its own editor.
    dialog->Destroy();
  }
}

TEST_F(UnitGroupOkTest, ARefusedOkKeepsDialogAndGroupAndHoldsNoLock) {
  KRTUnitGroup* group = AddGroup(0);
  const std::vector<uint8_t> before = Record(group);
  Open(group);
  // A change the user made, checked at the end: the dialog still shows it while the group's record
  // does not.
  Text(kIdSimulatedUnits).ChangeValue("4");
  Text(kIdTtl).ChangeValue("300");  // never its low bits, 44
  // Probes the locks while the refusal's box is up.
  LockProbeHook hook(daemon.get(), group);
  MessageBoxes(hook);
  // A refused OK reports wxID_CANCEL.
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_TRUE(stayedOpen);
  const std::vector<MessageBoxHook::Box> boxes = MessageBoxes(hook);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].message, "\"300\" is not a valid\n value for \"TTL / Hop Limit\"!");
  EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
  EXPECT_EQ(boxes[0].parent, dialog);  // the editor's own box
  // The probe got both locks while the Error box was up, so neither lock was held then.
  EXPECT_TRUE(hook.AllFree());
  // Nothing was applied, not even the units entry.
  EXPECT_EQ(Record(group), before);
  EXPECT_EQ(Value(kIdSimulatedUnits), "4");  // the entries as the user left them
}

TEST_F(UnitGroupOkTest, LimitsAreAMessageAndOverlapsAnError) {
  // Two groups, 0 and 1. The editor is opened on group 1.
  std::vector<KRTUnitGroup*> groups = AddGroups(*daemon, {0, 1});
  Open(groups[1]);
  Text(kIdFirstMac).ChangeValue("02:4B:52:FF:00:05");  // into group 0
  MessageBoxHook hook;
  MessageBoxes(hook);
  // An overlap with another group is refused with an error box.
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  std::vector<MessageBoxHook::Box> boxes = MessageBoxes(hook);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].message, "One or more MAC address(es)\nalready in use in \"group 0\"!");
  EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
  Text(kIdFirstMac).ChangeValue("02:4B:52:FE:00:00");  // below the service's minimum
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  boxes = MessageBoxes(hook);
  // The hook keeps the earlier box, so the count is now 2. The limit's box is the second one, an
  // information box.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Message");
  EXPECT_TRUE(boxes[1].style & wxICON_INFORMATION);
}
