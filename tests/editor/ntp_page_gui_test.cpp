// The editor's NTP page under Xvfb: what it shows of a group, the rows its
// choices and boxes show, hide, enable and disable, and Reset.
#include <gtest/gtest.h>

#include "editor/NtpKeyText.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTNTPParams.h"
#include "support/EditorFixture.h"

namespace {

// The order here fixes the order of the flags that ReferenceShown returns, so each expected vector
// below reads as clock, text, IPv4, hash.
const int kReferenceFields[] = {kIdNtpReferenceClock, kIdNtpReferenceText, kIdNtpReferenceIPv4, kIdNtpReferenceHash};
// These are the rows that polling item 1 shows and that every other polling item, item 0 included,
// hides.
const int kFastSyncFields[] = {kIdNtpFastSyncInterval, kIdNtpFastSyncDuration, kIdNtpFastSyncPercentage,
                               kIdNtpFastSyncDefaultInterval};
// These are the inputs that client simulation enables. Fast sync and the custom interval are also
// shown or hidden by the polling choice, so being enabled and being shown are checked apart.
const int kClientFields[] = {kIdNtpServerIPv4,
                             kIdNtpServerIPv6,
                             kIdNtpPollingInterval,
                             kIdNtpFastSyncInterval,
                             kIdNtpFastSyncDuration,
                             kIdNtpFastSyncPercentage,
                             kIdNtpFastSyncDefaultInterval,
                             kIdNtpCustomInterval,
                             kIdNtpKeyId};

class NtpPageTest : public EditorTest {
 protected:
  // The reference inputs shown, in the column's order.
  std::vector<bool> ReferenceShown() const {
    // A whole vector is built so that a failed EXPECT_EQ prints all four flags at once, not just
    // the first one that differs.
    std::vector<bool> shown;
    for (int id : kReferenceFields) shown.push_back(Shown(id));
    return shown;
  }

  // Returns true only when every listed id has the asked visibility; an empty list gives true.
  bool AllShown(std::initializer_list<int> ids, bool shown) const {
    for (int id : ids)
      if (Shown(id) != shown) return false;
    return true;
  }
};

}  // namespace

TEST_F(NtpPageTest, ANewGroupOpensWithTheProposalsAndClientSimulationOff) {
  // With no group passed, the page shows the same proposals that NtpPageOfGroup gives for a new
  // group.
  Open(nullptr, false);
  EXPECT_EQ(Tabs(), (std::vector<std::string>{"Main", "Special", "NTP"}));
  // The stratum selection is the stratum minus one, so 11 stands for stratum 12.
  EXPECT_EQ(Choice(kIdNtpStratum).GetSelection(), 11);
  EXPECT_EQ(Choice(kIdNtpReferenceIdType).GetSelection(), 3);
  // Type selection 3 shows none of the four reference inputs.
  EXPECT_EQ(ReferenceShown(), (std::vector<bool>{false, false, false, false}));  // unsynchronized
  EXPECT_FALSE(Shown(kIdNtpCustomPort));
  EXPECT_FALSE(Box(kIdNtpAuthentication).GetValue());
  EXPECT_FALSE(Shown(kIdNtpKeys));
  EXPECT_FALSE(Shown(kIdNtpKeyId));
  EXPECT_EQ(Value(kIdNtpKeys), kNtpKeyCommentBlock);
  EXPECT_FALSE(Box(kIdNtpClientSimulation).GetValue());
  // Client simulation is off, so each client input starts disabled even though it carries a
  // proposal.
  for (int id : kClientFields) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(Value(kIdNtpServerIPv4), "172.26.0.1");
  EXPECT_EQ(Value(kIdNtpServerIPv6), "2000::1");
  // Only one server row shows at a time; the group's network protocol picks which one.
  EXPECT_TRUE(Shown(kIdNtpServerIPv4));  // the IPv4 group's
  EXPECT_FALSE(Shown(kIdNtpServerIPv6));
  EXPECT_EQ(Choice(kIdNtpPollingInterval).GetSelection(), 3);  // "4 (16s)" hides every interval row
  EXPECT_TRUE(AllShown({kIdNtpFastSyncInterval, kIdNtpCustomInterval}, false));
}

TEST_F(NtpPageTest, TheReferenceTypeAndClockShowTheirInput) {
  KRTUnitGroup* group = AddGroup(0);
  // Type 0 with clock 19 is the case that shows both the clock and the text input; the stored id's
  // bytes, highest first, read as "ABCD".
  group->GetNTPParams()->SetRefIdType(0);
  group->GetNTPParams()->SetRefIdClock(19);
  group->GetNTPParams()->SetRefId(0x41424344);
  Open(group);
  EXPECT_EQ(ReferenceShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Value(kIdNtpReferenceText), "ABCD");
  // The hash input keeps its proposal while the type is not the hash type.
  EXPECT_EQ(Value(kIdNtpReferenceHash), "C0DE");
  // Clock 5 hides the text row that clock 19 shows, and picking 19 again brings it back.
  Pick(kIdNtpReferenceClock, 5);
  EXPECT_EQ(ReferenceShown(), (std::vector<bool>{true, false, false, false}));
  Pick(kIdNtpReferenceClock, 19);
  EXPECT_EQ(ReferenceShown(), (std::vector<bool>{true, true, false, false}));
  Pick(kIdNtpReferenceIdType, 1);
  EXPECT_EQ(ReferenceShown(), (std::vector<bool>{false, false, true, false}));
  Pick(kIdNtpReferenceIdType, 2);
  EXPECT_EQ(ReferenceShown(), (std::vector<bool>{false, false, false, true}));
  Pick(kIdNtpReferenceIdType, 3);
  EXPECT_EQ(ReferenceShown(), (std::vector<bool>{false, false, false, false}));
  // Source port item 1 reveals the custom port row, filled with its 1024 proposal.
  Pick(kIdNtpSourcePort, 1);
  EXPECT_TRUE(Shown(kIdNtpCustomPort));
  EXPECT_EQ(Value(kIdNtpCustomPort), "1024");
  Pick(kIdNtpSourcePort, 0);
  EXPECT_FALSE(Shown(kIdNtpCustomPort));
}

TEST_F(NtpPageTest, AuthenticationShowsAndClientSimulationEnables) {
  KRTUnitGroup* group = AddGroup(0);
  KRTNTPParams& ntp = *group->GetNTPParams();
  // The table is zeroed, so entry 1 has id 0 and ends the list after the single key; key type 0 is
  // written as MD5.
  NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {};
  keys[0].keyId = 1;
  keys[0].key[0] = 'k';
  ntp.SetSymmetricKeys(keys);
  ntp.SetSymmetricKeyId(1);
  ntp.SetAuthentication(true);
  Open(group);
  // The box is the comment block followed by one line per stored key, up to the first empty entry.
  EXPECT_EQ(Value(kIdNtpKeys), std::string(kNtpKeyCommentBlock) + "1 MD5 k\n");
  EXPECT_EQ(Value(kIdNtpKeyId), "1");
  // Shown by authentication, disabled without client simulation.
  EXPECT_TRUE(Shown(kIdNtpKeyId));
  EXPECT_FALSE(Enabled(kIdNtpKeyId));
  // The box is changed before it is hidden, so the check after re-showing proves the typed text
  // survives, not the stored one.
  Type(kIdNtpKeys, "1 MD5 k\n2 MD5 j\n");
  Click(kIdNtpAuthentication, false);
  EXPECT_FALSE(Shown(kIdNtpKeys));
  EXPECT_FALSE(Shown(kIdNtpKeyId));
  Click(kIdNtpAuthentication, true);
  EXPECT_TRUE(Shown(kIdNtpKeys));
  EXPECT_EQ(Value(kIdNtpKeys), "1 MD5 k\n2 MD5 j\n");  // kept while hidden
  Click(kIdNtpClientSimulation, true);
  for (int id : kClientFields) EXPECT_TRUE(Enabled(id)) << id;
  // The key ID is both shown, by authentication, and enabled, by client simulation.
  EXPECT_TRUE(Enabled(kIdNtpKeyId));
}

TEST_F(NtpPageTest, ThePollingIntervalShowsItsRows) {
  Open(AddGroup(0));
  // Item 0 shows only the custom interval, item 1 only the fast-sync rows, and item 9 neither.
  Pick(kIdNtpPollingInterval, 0);
  EXPECT_TRUE(Shown(kIdNtpCustomInterval));
  for (int id : kFastSyncFields) EXPECT_FALSE(Shown(id)) << id;
  Pick(kIdNtpPollingInterval, 1);
  EXPECT_FALSE(Shown(kIdNtpCustomInterval));
  for (int id : kFastSyncFields) EXPECT_TRUE(Shown(id)) << id;
  Pick(kIdNtpPollingInterval, 9);
  EXPECT_FALSE(Shown(kIdNtpCustomInterval));
  for (int id : kFastSyncFields) EXPECT_FALSE(Shown(id)) << id;
}

TEST_F(NtpPageTest, TheNetworkProtocolShowsItsServerAndFiltersClean) {
  KRTUnitGroup* group = AddGroup(0);
  // A stored server IPv4 address makes the page open with client simulation ticked.
  group->GetNTPParams()->GetServerAddress()->SetIPv4(0x7F000001);
  Open(group);
  EXPECT_TRUE(Box(kIdNtpClientSimulation).GetValue());
  EXPECT_EQ(Value(kIdNtpServerIPv4), "127.0.0.1");  // numeric: it reads back
  // Protocol item 1 swaps the IPv4 server row for the IPv6 one.
  Pick(kIdNetworkProtocol, 1);
  EXPECT_FALSE(Shown(kIdNtpServerIPv4));
  EXPECT_TRUE(Shown(kIdNtpServerIPv6));
  Pick(kIdNetworkProtocol, 0);
  EXPECT_TRUE(Shown(kIdNtpServerIPv4));
  // The root delay box drops non-digits: "1a2b3" keeps "123".
  Type(kIdNtpRootDelay, "1a2b3");
  EXPECT_EQ(Value(kIdNtpRootDelay), "123");
  // Typing "101" leaves "10"; the third character is refused.
  Type(kIdNtpFastSyncPercentage, "101");
  EXPECT_EQ(Value(kIdNtpFastSyncPercentage), "10");
}

TEST_F(NtpPageTest, ResetRestoresTheStoredValues) {
  KRTUnitGroup* group = AddGroup(0);
  group->GetNTPParams()->SetAuthentication(true);
  Open(group);
  // Several stored values are changed on the page, and the keys box is filled with text that would
  // not read, so Reset must restore each one.
  Pick(kIdNtpStratum, 0);
  Pick(kIdNtpPollingInterval, 1);
  Type(kIdNtpKeys, "junk");
  Click(kIdNtpAuthentication, false);
  Reset(kPageNTP);
  EXPECT_EQ(Choice(kIdNtpStratum).GetSelection(), 11);
  EXPECT_EQ(Choice(kIdNtpPollingInterval).GetSelection(), 3);
  // Polling selection 3 hides the fast-sync rows again after item 1 had shown them.
  EXPECT_FALSE(Shown(kIdNtpFastSyncInterval));
  EXPECT_TRUE(Box(kIdNtpAuthentication).GetValue());
  EXPECT_TRUE(Shown(kIdNtpKeys));
  // The keys box stays visible because the stored authentication flag is on.
  EXPECT_EQ(Value(kIdNtpKeys), kNtpKeyCommentBlock);  // the comment block, no key stored
}
