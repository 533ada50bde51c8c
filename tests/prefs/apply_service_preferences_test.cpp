// OK's writing of the service preferences over a service model with users
// and interfaces: what reaches the model, what stays, and the one command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/FrameHeader.h"
#include "prefs/ApplyServicePreferences.h"
#include "prefs/ServiceFieldText.h"
#include "prefs/ServiceWorkingCopy.h"
#include "support/DispatchFixture.h"

namespace {

using UserRef = KRTRef<KRTRemoteUser>;

// Each test starts from the fixture's model plus the user dave and known statistics settings, with
// the working copy loaded from that model.
class ApplyServicePreferencesTest : public ::testing::Test {
 protected:
  // The model is changed before LoadWorkingCopy so that the copy already holds dave and these
  // statistics values.
  void SetUp() override {
    // The fixture has root (administrator) and bob (in use); dave is neither.
    model()->AddUser(new KRTRemoteUser("dave", kKRTRoleInfoUser, 0, "davepw", 0));
    // The tests with statistics to file off expect exactly these two values to survive the write.
    model()->SetStatisticsInterval(30);
    model()->SetStatisticsFile("old.txt");
    LoadWorkingCopy(*model(), copy);
  }

  KRTDaemon* model() const { return fixture.daemon.get(); }

  // Names in the model's own order, which the tests compare to check the sorting.
  std::vector<std::string> ModelUsers() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < model()->GetUserCount(); ++i) names.push_back(model()->GetUser(i)->GetName());
    return names;
  }

  // Exact, case-sensitive match; nullptr when the copy has no user of that name.
  KRTRemoteUser* CopiedUser(const std::string& name) const {
    for (const UserRef& user : copy.users)
      if (user->GetName() == name) return user.get();
    return nullptr;
  }

  // Removes the copy's user of that name, leaving the model untouched until
  // ApplyServicePreferences runs.
  void Erase(const std::string& name) {
    for (size_t i = 0; i < copy.users.size(); ++i)
      if (copy.users[i]->GetName() == name) copy.users.erase(copy.users.begin() + long(i));
  }

  DispatchFixture fixture;
  ServiceWorkingCopy copy;
};

// Loading leaves the model sorted as root, bob, dave and gives the copy users in the same order.
TEST_F(ApplyServicePreferencesTest, LoadSortsTheModelsUsersAndCopiesThem) {
  ASSERT_EQ(copy.users.size(), 3u);
  EXPECT_EQ(ModelUsers(), (std::vector<std::string>{"root", "bob", "dave"}));
  EXPECT_EQ(copy.users[1]->GetName(), "bob");
  EXPECT_NE(copy.users[1].get(), model()->GetUser(1));  // copies, not the model's own
  EXPECT_EQ(copy.users[1]->GetInUse(), 1);
  ASSERT_EQ(copy.interfaces.size(), 2u);
  EXPECT_EQ(copy.interfaces[0]->GetDescription(), "lab");
  EXPECT_EQ(copy.interfaces[0]->GetAddressCount(), 1u);
}

// Users are matched by exact name: "Root" is a user apart from "root", and carol, present on both
// sides, is updated rather than added twice.
TEST_F(ApplyServicePreferencesTest, UsersMergeByExactName) {
  CopiedUser("root")->SetPassword("newroot");
  copy.users.push_back(UserRef::Adopt(new KRTRemoteUser("Root", kKRTRoleDefaultUser, 1, "other", 0)));
  copy.users.push_back(UserRef::Adopt(new KRTRemoteUser("carol", kKRTRoleInfoUser, 0, "c", 0)));
  Erase("bob");   // in use: stays
  Erase("dave");  // goes
  // Added by the service meanwhile under a name the copy adds too: updated, not doubled.
  model()->AddUser(new KRTRemoteUser("carol", kKRTRoleGuestUser, 1, "service", 0));

  // Taken before the write so it can be checked against the count the write really leaves: root,
  // Root, bob and carol make 4, dave being erased and not in use.
  const size_t foreseen = UsersAfterWrite(*model(), copy.users);  // what OK checks against the room

  ApplyServicePreferences(*fixture.connection, copy);

  EXPECT_EQ(ModelUsers(), (std::vector<std::string>{"root", "Root", "bob", "carol"}));  // role, then name
  EXPECT_EQ(foreseen, model()->GetUserCount());
  const KRTRemoteUser* root = model()->FindUserByName("root");
  EXPECT_EQ(root->GetPassword(), "newroot");
  EXPECT_EQ(model()->FindUserByName("Root")->GetPassword(), "other");
  const KRTRemoteUser* carol = model()->FindUserByName("carol");
  // carol takes the copy's role, private flag and password, not the service's guest role, 1 and
  // "service".
  EXPECT_EQ(carol->GetRole(), kKRTRoleInfoUser);
  EXPECT_EQ(carol->GetPrivate(), 0);
  EXPECT_EQ(carol->GetPassword(), "c");
  // bob, erased from the copy but in use, stays in the model, though no longer present.
  EXPECT_EQ(model()->FindUserByName("bob")->GetPresent(), 0);
  // A user new to the model is the copy itself, held by both.
  EXPECT_EQ(model()->FindUserByName("Root"), CopiedUser("Root"));
  // One reference held by the copy, one by the model.
  EXPECT_EQ(CopiedUser("Root")->GetRefCount(), 2);
}

// ETH1 updates eth1 but keeps the model's lowercase name; wlan9, which the model lacks, is not
// added; eth0, absent from the copy, keeps "lab"; the count stays 2.
TEST_F(ApplyServicePreferencesTest, AliasesGoToInterfacesOfTheSameNameIgnoringCase) {
  copy.interfaces.clear();
  copy.interfaces.push_back(KRTRef<KRTNetIf>::Adopt(new KRTNetIf("ETH1", 3, "uplink")));
  copy.interfaces.push_back(KRTRef<KRTNetIf>::Adopt(new KRTNetIf("wlan9", 9, "gone")));

  ApplyServicePreferences(*fixture.connection, copy);

  ASSERT_EQ(model()->GetInterfaceCount(), 2u);
  EXPECT_EQ(model()->FindInterfaceByName("eth0")->GetDescription(), "lab");
  EXPECT_EQ(model()->FindInterfaceByName("eth1")->GetDescription(), "uplink");
  EXPECT_EQ(model()->FindInterfaceByName("eth1")->GetName(), "eth1");
  EXPECT_EQ(model()->FindInterfaceByName("wlan9"), nullptr);
}

// With announcements off the UDP ports stay 1000/1001 though the copy holds 2000/2001, and with
// statistics to file off the interval and file stay 30 and "old.txt"; the other settings are
// written.
TEST_F(ApplyServicePreferencesTest, SettingsWithAnnouncementsAndStatisticsFileOff) {
  // Starts at 0 so the change to 1 after the write is visible.
  fixture.connection->SetNotDiscovered(0);
  model()->SetUdpSourcePort(1000);
  model()->SetUdpDestinationPort(1001);
  copy.announcements = 0;
  copy.udpSourcePort = 2000;
  copy.udpDestinationPort = 2001;
  copy.tcpPort = 2002;
  copy.anonymousLogin = 1;
  copy.statisticsToStdout = 1;
  copy.statisticsToFile = 0;
  copy.statisticsInterval = 99;
  copy.statisticsFile = "new.txt";
  // The default IPv4 limit is set through its text, as the dialog's field would set it.
  ParseLimitText("10.1.2.3", *copy.limits[kDefaultIPv4Limit]);

  ApplyServicePreferences(*fixture.connection, copy);

  EXPECT_EQ(fixture.connection->GetNotDiscovered(), 1);
  EXPECT_EQ(model()->GetSettingsChanged(), 1);
  EXPECT_EQ(model()->GetPeriodicAnnouncements(), 0);
  EXPECT_EQ(model()->GetUdpSourcePort(), 1000);  // kept while announcements are off
  EXPECT_EQ(model()->GetUdpDestinationPort(), 1001);
  EXPECT_EQ(model()->GetTcpPort(), 2002);
  EXPECT_EQ(model()->GetAnonymousLogin(), 1);
  EXPECT_EQ(model()->GetStatisticsToStdout(), 1);
  EXPECT_EQ(model()->GetStatisticsToFile(), 0);
  EXPECT_EQ(model()->GetStatisticsInterval(), 30u);  // kept while not to file
  EXPECT_EQ(model()->GetStatisticsFile(), "old.txt");
  EXPECT_EQ(model()->GetDefaultIPv4Address()->ToString(), "10.1.2.3");

  // The whole write queues one command only: the configuration, on the model.
  const auto queued = fixture.TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].first, kKRTMsgConfiguration);
  EXPECT_EQ(queued[0].second, model());
}

// The counterpart of the test above: announcements on write the UDP ports and clear
// not-discovered, and to file on writes the interval and file.
TEST_F(ApplyServicePreferencesTest, SettingsWithAnnouncementsAndStatisticsFileOn) {
  fixture.connection->SetNotDiscovered(1);
  copy.announcements = 1;
  copy.udpSourcePort = 2000;
  copy.udpDestinationPort = 2001;
  copy.statisticsToFile = 1;
  copy.statisticsInterval = 99;
  copy.statisticsFile = "new.txt";

  ApplyServicePreferences(*fixture.connection, copy);

  EXPECT_EQ(fixture.connection->GetNotDiscovered(), 0);
  EXPECT_EQ(model()->GetUdpSourcePort(), 2000);
  EXPECT_EQ(model()->GetUdpDestinationPort(), 2001);
  EXPECT_EQ(model()->GetStatisticsInterval(), 99u);
  EXPECT_EQ(model()->GetStatisticsFile(), "new.txt");
  EXPECT_EQ(fixture.TakeQueued().size(), 1u);
}

}  // namespace
