/*
 * Unit tests for the frame dispatcher. Each test builds a DispatchFixture, which holds a
 * connection, its daemon model and two unit groups with ids 1 and 2. It feeds one or more encoded
 * frames through fixture.Dispatch, then checks the model, the connection state or the queue of
 * outgoing commands. Frames are built with the golden helpers, and a Snapshot of the connection
 * taken before and after a dispatch shows that nothing changed. Units are reached by group id and
 * index; their MACs end in 0x10 upwards for group 1 and 0x40 upwards for group 2, as the
 * MAC-addressed frames assume. Queued answers are read back as type and payload pairs with
 * TakeQueued, or one command at a time through ConnectionTestAccess.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/FrameHeader.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/RecordCodec.h"
#include "model/TimeOfDay.h"
#include "support/ConnectionTestAccess.h"
#include "support/DispatchFixture.h"
#include "support/GoldenFrames.h"
#include "support/ModelSnapshot.h"
#include "support/StandingClockTestAccess.h"

namespace dispatcher_unit_test {
namespace {

using golden::Frame;
using golden::U32;

using Queued = std::vector<std::pair<int32_t, KRTDefClass*>>;

// The record of a group like the fixture's (ten NTP units on the given
// addresses), named so that an update shows.
Bytes GroupRecord(uint32_t id, uint8_t firstMac, uint32_t firstIPv4, const char* name, uint32_t units = 10) {  // at most ten
  // The group's units start at this MAC and at firstIPv4, so GroupRecord(2, 0x40, ...) describes
  // units at the same MACs as the fixture's group 2.
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0, firstMac};
  auto macAddress = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(mac, kKRTAddrMAC));
  auto ipAddress = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(firstIPv4));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "tester", 2, macAddress.get(), ipAddress.get()));
  group->SetName(name);
  while (group->GetUnitCount() > units) group->RemoveUnitAt(group->GetUnitCount() - 1);
  // The record is serialized into a buffer of kRecordLimit bytes and then cut to the length
  // SerializeObject reports; a failed serialization shows as a test failure here rather than later
  // at the dispatch.
  std::vector<uint8_t> buffer(kRecordLimit);
  uint32_t length = 0;
  EXPECT_EQ(SerializeObject(buffer.data(), uint32_t(buffer.size()), length, group.get()), kKRTStatusSuccess);
  buffer.resize(length);
  return golden::Raw(buffer);
}

// Flattens the daemon's users, in list order, into "name role password;" entries, so a test can
// compare the whole list before and after a dispatch as one string.
std::string UserList(const KRTDaemon& daemon) {
  std::string list;
  for (size_t i = 0; i < daemon.GetUserCount(); ++i) {
    const KRTRemoteUser& user = *daemon.GetUser(i);
    list += user.GetName() + ' ' + std::to_string(user.GetRole()) + ' ' + user.GetPassword() + ';';
  }
  return list;
}

// ---- the connection and the service itself

TEST(Dispatcher, DisconnectMakesTheConnectionOnline) {
  DispatchFixture fixture(kKRTStateConnected);
  fixture.Dispatch(Frame(0x7FA6).Vector());
  EXPECT_EQ(fixture.connection->GetState(), kKRTStateOnline);
}

TEST(Dispatcher, DaemonRecordCompletesTheLoginOnce) {
  DispatchFixture fixture(kKRTStateConnecting);
  fixture.Dispatch(Frame(0x7FB3, golden::Daemon()).Vector());
  EXPECT_EQ(fixture.connection->GetState(), kKRTStateConnected);
  // The first daemon record in the connecting state queues exactly these two payload-less
  // commands; the repeat below, already connected, queues none.
  Queued expected = {{0x7FA7, nullptr}, {0x7FB4, nullptr}};
  EXPECT_EQ(fixture.TakeQueued(), expected);
  fixture.Dispatch(Frame(0x7FB3, golden::Daemon()).Vector());
  EXPECT_EQ(fixture.connection->GetState(), kKRTStateConnected);
  EXPECT_TRUE(fixture.TakeQueued().empty());
}

TEST(Dispatcher, DaemonRecordStateTable) {
  const struct {
    int32_t before;
    KRTTransport transport;
    int32_t after;
  } cases[] = {
      {kKRTStateError, kKRTTransportTCP, kKRTStateOnline},
      {kKRTStateUnknown, kKRTTransportUDP, kKRTStateOnline},
      {kKRTStateOffline, kKRTTransportUDP, kKRTStateOnline},
      {kKRTStateOnline, kKRTTransportUDP, kKRTStateOnline},
      // An announcement never completes a login: only the connection's own stream does.
      {kKRTStateConnecting, kKRTTransportUDP, kKRTStateConnecting},
      {kKRTStateConnecting, kKRTTransportTCP, kKRTStateConnected},
      {kKRTStateConnected, kKRTTransportUDP, kKRTStateConnected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " over " << c.transport);
    // Each case gets a fresh fixture so that no state carries over from the row before.
    DispatchFixture fixture(c.before);
    const int64_t before = fixture.connection->GetLastHeardMicros();
    // The clock is pinned only around the dispatch and set back to steady right after it, so a UDP
    // announcement gets a known stamp while later cases see a running clock.
    StandingClockTestAccess::UseManual(1800000000000000);
    fixture.Dispatch(Frame(0x7FB3, golden::Daemon()).Vector(), c.transport);
    StandingClockTestAccess::UseSteady();
    EXPECT_EQ(fixture.connection->GetState(), c.after);
    // An announcement is stamped as it is dispatched; the TCP stream's bytes
    // were stamped as the connection thread read them.
    EXPECT_EQ(fixture.connection->GetLastHeardMicros(), c.transport == kKRTTransportUDP ? 1800000000000000 : before);
    // Only the step from connecting to connected queues the two login commands, as in
    // DaemonRecordCompletesTheLoginOnce; every other row queues nothing.
    EXPECT_EQ(fixture.TakeQueued().size(), c.after == kKRTStateConnected && c.before == kKRTStateConnecting ? 2u : 0u);
  }
}

TEST(Dispatcher, DaemonRecordTakesIdentityAndUsers) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  // Held as a raw pointer so the test can show that the record updates the existing user object
  // instead of replacing it.
  KRTRemoteUser* root = daemon.FindUserByName("root");
  // "bob" is in use but no longer listed: a daemon record removes him all the same.
  Bytes record = golden::Header(18)(golden::DaemonBlock(1, 3))(golden::User("root", 1, 1, 1, "new"))(
      golden::User("carol", 2, 0, 0, "c"))(golden::User("Adam", 1, 0, 0, "a"));
  fixture.Dispatch(Frame(0x7FB3, record).Vector());

  EXPECT_EQ(daemon.GetVersionMajor(), 2);
  EXPECT_EQ(daemon.GetVersionMinor(), 3);
  EXPECT_EQ(daemon.GetVersionPatch(), 4);
  EXPECT_EQ(daemon.GetVersionSuffix(), "beta");
  EXPECT_EQ(daemon.GetRuntime(), 3600500000u);
  EXPECT_EQ(daemon.GetRuntimeSeconds(), 3600u);
  EXPECT_EQ(daemon.GetCpuCores(), 8);
  EXPECT_EQ(daemon.GetCpuLoad(), 25);
  EXPECT_EQ(daemon.GetRunningUnits(), 42u);
  EXPECT_EQ(daemon.GetAnonymousLogin(), 1);
  EXPECT_EQ(daemon.GetTcpPort(), 63624);

  // Adam and root share role 1 and sort by name; carol, with role 2, comes last.
  ASSERT_EQ(daemon.GetUserCount(), 3u);  // sorted by role, then name
  EXPECT_EQ(daemon.GetUser(0)->GetName(), "Adam");
  EXPECT_EQ(daemon.GetUser(1), root);  // updated in place
  EXPECT_EQ(daemon.GetUser(2)->GetName(), "carol");
  EXPECT_EQ(root->GetRole(), 1);
  EXPECT_EQ(root->GetPrivate(), 1);
  EXPECT_EQ(root->GetPassword(), "new");
  EXPECT_EQ(root->GetInUse(), 1);
  // Unlike the configuration merge below, a daemon record drops an unlisted user even when that
  // user is in use.
  EXPECT_EQ(daemon.FindUserByName("bob"), nullptr);
  // Taking a daemon record leaves the rows clean, while a group update marks them dirty.
  EXPECT_EQ(daemon.GetRowsDirty(), 0);
}

TEST(Dispatcher, DaemonRecordLeavesSettingsBeingEdited) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  // Marks the settings as being edited; with this flag set, the record below must leave the user
  // list and the edited settings alone.
  daemon.SetSettingsChanged(1);
  const std::string users = UserList(daemon);
  Bytes record = golden::Header(18)(golden::DaemonBlock(1, 1))(golden::User("carol", 2, 0, 0, "c"));
  fixture.Dispatch(Frame(0x7FB3, record).Vector());

  EXPECT_EQ(daemon.GetVersionSuffix(), "beta");
  EXPECT_EQ(daemon.GetRuntimeSeconds(), 3600u);
  EXPECT_EQ(daemon.GetCpuCores(), 8);
  EXPECT_EQ(daemon.GetCpuLoad(), 25);
  EXPECT_EQ(daemon.GetRunningUnits(), 42u);
  EXPECT_EQ(daemon.GetAnonymousLogin(), 0);
  EXPECT_EQ(daemon.GetTcpPort(), 63624);
  // The user list, compared as a whole, is unchanged although the record lists only carol.
  EXPECT_EQ(UserList(daemon), users);
  EXPECT_EQ(daemon.GetSettingsChanged(), 1);
}

// A configuration frame: block with the given counts, then the records.
Bytes Configuration(uint16_t users, uint16_t interfaces, const Bytes& records) {
  // The block's fixed settings are the same in every call; only the user and interface counts near
  // its end vary. They must match the number of records appended after the block, as in
  // Configuration(2, 0, users) with two user records.
  Bytes block = Bytes{0x01, 0x01, 0x00, 0x00}(golden::U16(1000))(golden::U16(1001))(golden::U16(1002))
                    .Zeros(2)({0x02, 0x4B, 0x52, 0x00, 0x00, 0x01})({0x02, 0x4B, 0x52, 0x00, 0x00, 0x02})(
                        {0x02, 0x4B, 0x52, 0x00, 0x00, 0x03})({10, 0, 0, 5})({10, 0, 0, 6})({10, 0, 0, 7})
                    .Zeros(16)
                    .Fill(0x11, 16)
                    .Fill(0xFF, 16)({0x01, 0x00})(U32(60))
                    .Text("krtd.log", 64)(golden::U16(users))(golden::U16(interfaces))
                    .Zeros(16);
  // Calling the block with the records appends them after it.
  return block(records);
}

TEST(Dispatcher, ConfigurationTakesTheSettings) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  fixture.Dispatch(Frame(0x7FB5, Configuration(0, 0, Bytes())).Vector());
  EXPECT_EQ(daemon.GetAnonymousLogin(), 1);
  EXPECT_EQ(daemon.GetPeriodicAnnouncements(), 1);
  EXPECT_EQ(daemon.GetUdpSourcePort(), 1000);
  EXPECT_EQ(daemon.GetUdpDestinationPort(), 1001);
  EXPECT_EQ(daemon.GetTcpPort(), 1002);
  EXPECT_EQ(daemon.GetMinMacAddress()->ToString(), "02:4B:52:00:00:01");
  EXPECT_EQ(daemon.GetDefaultMacAddress()->ToString(), "02:4B:52:00:00:02");
  EXPECT_EQ(daemon.GetMaxMacAddress()->ToString(), "02:4B:52:00:00:03");
  EXPECT_EQ(daemon.GetMinIPv4Address()->ToString(true), "10.0.0.5");
  EXPECT_EQ(daemon.GetDefaultIPv4Address()->ToString(true), "10.0.0.6");
  EXPECT_EQ(daemon.GetMaxIPv4Address()->ToString(true), "10.0.0.7");
  EXPECT_TRUE(daemon.GetMinIPv6Address()->IsZero());
  EXPECT_EQ(daemon.GetMinIPv6Address()->GetType(), kKRTAddrIPv6);
  EXPECT_EQ(daemon.GetDefaultIPv6Address()->ToString(true), "1111:1111:1111:1111:1111:1111:1111:1111");
  EXPECT_EQ(daemon.GetMaxIPv6Address()->ToString(true), "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
  EXPECT_EQ(daemon.GetStatisticsToStdout(), 1);
  EXPECT_EQ(daemon.GetStatisticsToFile(), 0);
  EXPECT_EQ(daemon.GetStatisticsInterval(), 60u);
  EXPECT_EQ(daemon.GetStatisticsFile(), "krtd.log");
  // A configuration marks the settings changed but, like a daemon record, leaves the rows clean.
  EXPECT_EQ(daemon.GetSettingsChanged(), 1);
  EXPECT_EQ(daemon.GetRowsDirty(), 0);
}

TEST(Dispatcher, ConfigurationMergesUsers) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  KRTRemoteUser* root = daemon.FindUserByName("root");
  // "root" is updated (its in-use flag stays ours), "dave" added; "bob" is
  // not listed but in use, so he stays.
  Bytes users = golden::User("root", 2, 1, 1, "changed")(golden::User("dave", 3, 0, 0, "d"));
  fixture.Dispatch(Frame(0x7FB5, Configuration(2, 0, users)).Vector());
  ASSERT_EQ(daemon.GetUserCount(), 3u);
  EXPECT_EQ(daemon.GetUser(0)->GetName(), "bob");
  EXPECT_EQ(daemon.GetUser(1), root);
  EXPECT_EQ(daemon.GetUser(2)->GetName(), "dave");
  EXPECT_EQ(root->GetRole(), 2);
  EXPECT_EQ(root->GetPassword(), "changed");
  EXPECT_EQ(root->GetInUse(), 0);

  // Not listed and not in use: removed.
  daemon.FindUserByName("bob")->SetInUse(0);
  // With bob no longer in use, a list holding only dave removes both bob and root.
  fixture.Dispatch(Frame(0x7FB5, Configuration(1, 0, golden::User("dave", 3, 0, 0, "d"))).Vector());
  ASSERT_EQ(daemon.GetUserCount(), 1u);
  EXPECT_EQ(daemon.GetUser(0)->GetName(), "dave");
}

TEST(Dispatcher, ConfigurationWithoutUsersLeavesRoot) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  // Freeing bob lets the empty user list remove him, so the only user left to check is the root
  // entry.
  daemon.FindUserByName("bob")->SetInUse(0);
  fixture.Dispatch(Frame(0x7FB5, Configuration(0, 0, Bytes())).Vector());
  ASSERT_EQ(daemon.GetUserCount(), 1u);
  KRTRemoteUser* root = daemon.GetUser(0);
  EXPECT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "root");
  EXPECT_EQ(root->GetRole(), kKRTRoleAdministrator);
  EXPECT_EQ(root->GetPrivate(), 0);
  EXPECT_EQ(root->GetPassword(), "");
  EXPECT_EQ(root->GetInUse(), 0);
}

// User records written with another record key than ours: the model counts
// them, so that the login can say so; a list that reads counts none again.
TEST(Dispatcher, UserRecordsOfAnotherKeyAreCounted) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  // Each noise record has a user record header followed by 80 bytes of 0x5A, which do not read as
  // a user under the model's key.
  const Bytes noise = golden::Header(22).Fill(0x5A, 80);
  fixture.Dispatch(
      Frame(0x7FB3, golden::Header(18)(golden::DaemonBlock(1, 3))(noise)(noise)(golden::User("carol", 2, 0, 0, "c")))
          .Vector());
  // Both noise records count as garbled; carol does not.
  EXPECT_EQ(daemon.GetGarbledUsers(), 2u);
  EXPECT_EQ(daemon.GetUserCount(), 2u);  // taken as they came: one name twice, and carol

  // A later list with no garbled records resets the count to zero rather than adding to it.
  fixture.Dispatch(
      Frame(0x7FB3, golden::Header(18)(golden::DaemonBlock(1, 1))(golden::User("carol", 2, 0, 0, "c"))).Vector());
  EXPECT_EQ(daemon.GetGarbledUsers(), 0u);
  // A configuration's user list is counted the same way: one noise record gives a count of 1.
  fixture.Dispatch(Frame(0x7FB5, Configuration(1, 0, noise)).Vector());
  EXPECT_EQ(daemon.GetGarbledUsers(), 1u);
}

TEST(Dispatcher, ConfigurationMergesInterfaces) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  // "ETH0" names eth0 in other letter case; "dummy0" is new; eth1 is no
  // longer reported and leaves.
  Bytes interfaces = golden::Header(1).Text("ETH0", 16).Text("uplink", 16).Zeros(28)(golden::Header(1))
                         .Text("dummy0", 16)
                         .Zeros(16 + 28);
  // Two interface records follow the block, matching its interface count of 2.
  fixture.Dispatch(Frame(0x7FB5, Configuration(0, 2, interfaces)).Vector());
  ASSERT_EQ(daemon.GetInterfaceCount(), 2u);
  // The list is ordered by name. The existing interface keeps its own lower-case name but takes
  // the record's description.
  EXPECT_EQ(daemon.GetInterface(0)->GetName(), "dummy0");
  EXPECT_EQ(daemon.GetInterface(1)->GetName(), "eth0");
  EXPECT_EQ(daemon.GetInterface(1)->GetDescription(), "uplink");
  EXPECT_EQ(daemon.GetInterface(1)->GetAddressCount(), 1u);

  // A report without interfaces leaves none.
  fixture.Dispatch(Frame(0x7FB5, Configuration(0, 0, Bytes())).Vector());
  EXPECT_EQ(daemon.GetInterfaceCount(), 0u);
}

// ---- unit groups

TEST(Dispatcher, UnitGroupUpdatesOrAppends) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  // Kept as a raw pointer to show that an update of an existing id keeps the same object.
  KRTUnitGroup* existing = fixture.Group(1);
  fixture.Dispatch(Frame(0x7FA8, GroupRecord(1, 0x10, 0x0A010001, "renamed", 8)).Vector());
  EXPECT_EQ(daemon.GetUnitGroupCount(), 2u);
  EXPECT_EQ(fixture.Group(1), existing);
  EXPECT_EQ(existing->GetName(), "renamed");
  // Eight units, because GroupRecord trimmed the record to eight.
  EXPECT_EQ(existing->GetUnitCount(), 8u);
  EXPECT_EQ(daemon.GetRowsDirty(), 1);

  // Cleared so that the append below must set the dirty flag again on its own.
  daemon.SetRowsDirty(0);
  fixture.Dispatch(Frame(0x7FA8, GroupRecord(7, 0x80, 0x0A070001, "new")).Vector());
  ASSERT_EQ(daemon.GetUnitGroupCount(), 3u);
  EXPECT_EQ(daemon.GetUnitGroup(2)->GetId(), 7u);
  EXPECT_EQ(daemon.GetUnitGroup(2)->GetRefCount(), 1);  // the list holds the only reference
  EXPECT_EQ(daemon.GetRowsDirty(), 1);
}

TEST(Dispatcher, StatisticsAreCopied) {
  DispatchFixture fixture;
  KRTUnitGroup* group = fixture.Group(2);
  // The third record is missing: the PTP statistics stay as they were.
  group->GetPTPStats()->SetSyncsSent(99);
  // The payload is the group id followed by statistics records, taken in order as overall, NTP,
  // then PTP; a record that is absent leaves its target untouched.
  fixture.Dispatch(Frame(0x7FAA, U32(2)(golden::Stats())(golden::Stats())).Vector());
  for (const KRTStats* stats : {group->GetStats(), group->GetNTPStats()}) {
    EXPECT_EQ(stats->GetElapsed(), 90500000u);
    // The announce counter holds a value above 32 bits, so the copy must keep all 64.
    EXPECT_EQ(stats->GetAnnouncesSent(), (uint64_t(1) << 32) + 5);
    EXPECT_EQ(stats->GetSyncsSent(), 7u);
  }
  EXPECT_EQ(group->GetPTPStats()->GetSyncsSent(), 99u);
  // A reply for group 2 leaves group 1's statistics alone.
  EXPECT_EQ(fixture.Group(1)->GetStats()->GetSyncsSent(), 0u);
}

// The reply lets its group be asked again, also when the model no longer
// holds the group.
TEST(Dispatcher, AStatisticsReplyAnswersItsRequest) {
  DispatchFixture fixture;
  // A shared reference keeps group 2 alive after the model drops it below.
  const std::vector<KRTRef<KRTUnitGroup>> asked = {KRTRef<KRTUnitGroup>::Share(fixture.Group(2))};
  KRTRemoteConnection& connection = *fixture.connection;
  // The first request is taken as sent; a second request for the same group then queues nothing
  // while the first is unanswered.
  connection.QueueStatisticsRequests(asked);
  KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeToSend(connection));
  connection.QueueStatisticsRequests(asked);
  EXPECT_EQ(ConnectionTestAccess::Waiting(connection), 0u) << "unanswered";
  size_t index = 0;
  ASSERT_TRUE(fixture.daemon->FindUnitGroupById(2, &index));
  // Group 2 leaves the model before its reply arrives.
  fixture.daemon->RemoveUnitGroupAt(index);
  fixture.Dispatch(Frame(0x7FAA, U32(2)(golden::Stats())).Vector());
  connection.QueueStatisticsRequests(asked);
  // After the reply the group can be asked again, so one request now waits.
  EXPECT_EQ(ConnectionTestAccess::Waiting(connection), 1u);
}

TEST(Dispatcher, ResetStatistics) {
  DispatchFixture fixture;
  KRTUnitGroup* group = fixture.Group(1);
  for (KRTStats* stats : {group->GetStats(), group->GetNTPStats(), group->GetPTPStats()}) stats->SetSyncsSent(5);
  fixture.Group(2)->GetStats()->SetSyncsSent(5);
  // Resetting group 1 clears all three of its statistics, while group 2 keeps its 5.
  fixture.Dispatch(Frame(0x7FAB, U32(1)).Vector());
  for (const KRTStats* stats : {group->GetStats(), group->GetNTPStats(), group->GetPTPStats()})
    EXPECT_EQ(stats->GetSyncsSent(), 0u);
  EXPECT_EQ(fixture.Group(2)->GetStats()->GetSyncsSent(), 5u);
}

TEST(Dispatcher, PortStateCounts) {
  DispatchFixture fixture;
  Bytes payload = U32(2);
  // Group id 2, then nine counts 0, 11, 22, up to 88, one for each port state index from 0 to 8.
  for (uint32_t i = 0; i < 9; ++i) payload(U32(i * 11));
  fixture.Dispatch(Frame(0x7FAF, payload).Vector());
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fixture.Group(2)->GetPortStateCount(i), uint32_t(i * 11));
}

TEST(Dispatcher, StartStopAndDelete) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  KRTUnitGroup* group = fixture.Group(1);
  const uint32_t runningUnits = daemon.GetRunningUnits();
  // The snapshot shows that stopping a group that is not running leaves the whole connection
  // untouched.
  const std::string before = Snapshot(*fixture.connection);

  fixture.Dispatch(Frame(0x7FB7, U32(1)).Vector());  // stop of a stopped group
  EXPECT_EQ(Snapshot(*fixture.connection), before);
  fixture.Dispatch(Frame(0x7FB6, U32(1)).Vector());
  EXPECT_TRUE(group->IsRunning());
  const std::string running = Snapshot(*fixture.connection);
  // A second start of a running group changes nothing either.
  fixture.Dispatch(Frame(0x7FB6, U32(1)).Vector());  // start of a running group
  EXPECT_EQ(Snapshot(*fixture.connection), running);
  fixture.Dispatch(Frame(0x7FB7, U32(1)).Vector());
  EXPECT_FALSE(group->IsRunning());
  EXPECT_EQ(daemon.GetRunningUnits(), runningUnits);  // the service reports its own count
  EXPECT_EQ(daemon.GetRowsDirty(), 0);

  fixture.Dispatch(Frame(0x7FB6, U32(2)).Vector());
  // Taken before the delete, so the group object can still be checked after the model drops it.
  KRTRef<KRTUnitGroup> deleted = KRTRef<KRTUnitGroup>::Share(fixture.Group(2));
  fixture.Dispatch(Frame(0x7FB8, U32(2)).Vector());
  EXPECT_FALSE(deleted->IsRunning());
  EXPECT_EQ(fixture.Group(2), nullptr);
  // Only the `deleted` reference remains, so the model released its own.
  EXPECT_EQ(deleted->GetRefCount(), 1);
  EXPECT_EQ(daemon.GetUnitGroupCount(), 1u);
  // Starts and stops left the rows clean; the delete marks them dirty.
  EXPECT_EQ(daemon.GetRowsDirty(), 1);
}

// What the service says about a group whose delete the program asked is
// about that group until the service answers the delete, whatever holds the
// id by then: the echo of an edit sent before the delete does not bring it
// back, and the delete's answer takes no other group of the id.
TEST(Dispatcher, AnswersAboutADeletedGroupStayWithIt) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  size_t index = 0;
  ASSERT_TRUE(daemon.FindUnitGroupById(2, &index));
  daemon.RemoveUnitGroupAt(index);  // as the page deletes it
  // Records that a delete of group 2 was asked and that its answer has not come yet.
  daemon.NoteDeleteAsked(2);
  daemon.SetRowsDirty(0);
  const std::string gone = Snapshot(*fixture.connection);
  // An echo of an edit to group 2 arrives before the delete answer; the snapshot shows it does not
  // bring the group back.
  fixture.Dispatch(Frame(0x7FA8, GroupRecord(2, 0x40, 0x0A020001, "edited")).Vector());
  EXPECT_EQ(Snapshot(*fixture.connection), gone);

  // Group 7 is appended at index 1, after group 1.
  fixture.Dispatch(Frame(0x7FA8, GroupRecord(7, 0x80, 0x0A070001, "seven")).Vector());
  KRTRef<KRTUnitGroup> later = KRTRef<KRTUnitGroup>::Share(fixture.Group(7));
  ASSERT_TRUE(later);
  // Index 1 holds group 7. It is removed and re-added under id 2, so that another group holds the
  // id when the answer comes.
  daemon.RemoveUnitGroupAt(1);
  later->SetId(2);  // a group that holds the id by the time the answer comes
  daemon.AddUnitGroup(KRTRef<KRTUnitGroup>(later).Detach());
  daemon.SetRowsDirty(0);
  // The delete answer clears the wait for id 2 but removes nothing and leaves the rows clean.
  fixture.Dispatch(Frame(0x7FB8, U32(2)).Vector());
  EXPECT_FALSE(daemon.AwaitsDeleteAnswer(2));
  EXPECT_EQ(fixture.Group(2), later.get());
  EXPECT_EQ(daemon.GetRowsDirty(), 0);

  // Answered, the id's news is the group's that holds it now.
  fixture.Dispatch(Frame(0x7FA8, GroupRecord(2, 0x80, 0x0A070001, "renamed")).Vector());
  EXPECT_EQ(later->GetName(), "renamed");
  fixture.Dispatch(Frame(0x7FB8, U32(2)).Vector());  // one the program did not ask
  EXPECT_EQ(fixture.Group(2), nullptr);
}

// A new login starts from what the service reports: deletes asked in the
// login before are no longer waited for.
TEST(Dispatcher, ALoginForgetsTheDeletesOfTheLoginBefore) {
  DispatchFixture fixture(kKRTStateConnecting);
  // No fixture group has id 9; only the pending note matters.
  fixture.daemon->NoteDeleteAsked(9);
  fixture.Dispatch(Frame(0x7FB3, golden::Daemon()).Vector());
  EXPECT_FALSE(fixture.daemon->AwaitsDeleteAnswer(9));
}

TEST(Dispatcher, LeapSecondApplied) {
  DispatchFixture fixture;
  // Both groups get an active date simulation with a leap second indicator set, and both are
  // marked running.
  for (uint32_t id : {1u, 2u}) {
    KRTDateSimParams* date = fixture.Group(id)->GetDateSimParams();
    date->SetActive(true);
    date->SetLeapSecondIndicator(1);
    fixture.Group(id)->SetRunning(true);
  }
  KRTPTPParams* ptp = fixture.Group(2)->GetPTPParams();
  // Group 2's offset before the leap. The check for group 1 below uses this same value, so both
  // groups start with equal offsets in the fixture.
  const uint16_t offset = ptp->GetCurrentUtcOffset();
  fixture.Dispatch(Frame(0x7FB9, U32(2)).Vector());
  EXPECT_EQ(fixture.Group(2)->GetDateSimParams()->GetPendingLeapSecond(), 0);
  // For group 2, the PTP group, the UTC offset goes up by one.
  EXPECT_EQ(ptp->GetCurrentUtcOffset(), offset + 1);
  fixture.Dispatch(Frame(0x7FB9, U32(1)).Vector());
  EXPECT_EQ(fixture.Group(1)->GetDateSimParams()->GetPendingLeapSecond(), 0);
  EXPECT_EQ(fixture.Group(1)->GetPTPParams()->GetCurrentUtcOffset(), offset);  // NTP: the clock moves instead
  // Each applied leap queues one command carrying its group, in the order the frames came.
  Queued expected = {{0x7FA9, fixture.Group(2)}, {0x7FA9, fixture.Group(1)}};
  EXPECT_EQ(fixture.TakeQueued(), expected);
}

TEST(Dispatcher, LeapSecondOfAnInactiveSimulationDoesNothing) {
  DispatchFixture fixture;
  // The indicator is set, but the simulation stays inactive and the group is not running.
  fixture.Group(2)->GetDateSimParams()->SetLeapSecondIndicator(1);
  const std::string before = Snapshot(*fixture.connection);
  fixture.Dispatch(Frame(0x7FB9, U32(2)).Vector());
  EXPECT_EQ(Snapshot(*fixture.connection), before);
  EXPECT_TRUE(fixture.TakeQueued().empty());
}

TEST(Dispatcher, UnknownGroupIdChangesNothing) {
  // The fixture holds only groups 1 and 2, so id 3 matches none. The payload is padded with zeros
  // and a statistics record so that each type has enough bytes to read.
  for (uint16_t type : {0x7FAA, 0x7FAB, 0x7FAF, 0x7FB6, 0x7FB7, 0x7FB8, 0x7FB9, 0x7FA9, 0x7FAE}) {
    SCOPED_TRACE(type);
    DispatchFixture fixture;
    const std::string before = Snapshot(*fixture.connection);
    fixture.Dispatch(Frame(type, U32(3).Zeros(36)(golden::Stats())).Vector());
    EXPECT_EQ(Snapshot(*fixture.connection), before);
  }
}

// ---- units

TEST(Dispatcher, NTPUnitDetails) {
  DispatchFixture fixture;
  // Unit 3 of group 1 has the MAC ending in 0x13, which the frame below addresses.
  KRTUnit* unit = fixture.Unit(1, 3);
  // The server's address object is kept to show that the dispatcher writes into it rather than
  // swapping it.
  KRTNetAddr* ownAddress = unit->GetNTPServer()->GetAddress();
  fixture.Dispatch(Frame(0x7FAD, golden::Mac(0x13)({0, 0, 1, 0})(golden::NTPServer())).Vector());
  const KRTNTPServer& server = *unit->GetNTPServer();
  EXPECT_EQ(unit->GetNtpDetailFlag(), 1);
  EXPECT_EQ(server.GetLeapIndicator(), 1);
  EXPECT_EQ(server.GetStratum(), 2);
  EXPECT_EQ(server.GetPrecision(), -23);
  EXPECT_EQ(server.GetRootDelay(), 0x1234u);
  EXPECT_EQ(server.GetRootDispersion(), 0x5678u);
  EXPECT_EQ(server.GetRefId(), 0x47505300u);
  EXPECT_EQ(server.GetAddress(), ownAddress);  // copied by value
  EXPECT_EQ(server.GetAddress()->ToString(true), "192.0.2.1");

  // The second frame carries no server record: the detail flag clears, while the server fields
  // keep the values from the first frame.
  fixture.Dispatch(Frame(0x7FAD, golden::Mac(0x13)({0, 0, 0, 0})).Vector());  // no server record
  EXPECT_EQ(unit->GetNtpDetailFlag(), 0);
  EXPECT_EQ(server.GetStratum(), 2);
}

TEST(Dispatcher, NTPUnitDetailsForNoUnitChangesNothing) {
  DispatchFixture fixture;
  const std::string before = Snapshot(*fixture.connection);
  // MAC 0x30 matches no unit of either group, and neither does the IPv4 address below.
  fixture.Dispatch(Frame(0x7FAD, golden::Mac(0x30)({1, 0, 0, 0})(golden::NTPServer())).Vector());
  fixture.Dispatch(Frame(0x7FAD, golden::IPv4(10, 9, 0, 1)({1, 0, 0, 0})(golden::NTPServer())).Vector());
  EXPECT_EQ(Snapshot(*fixture.connection), before);
}

TEST(Dispatcher, PTPUnitDetails) {
  DispatchFixture fixture;
  KRTUnit* unit = fixture.Unit(2, 1);
  KRTPTPMaster* master = unit->GetPTPMaster();
  // A controlled master is present before the frame; afterwards the unit holds exactly the two the
  // frame carries.
  unit->AddControlledMaster(new KRTPTPUnicastControlledMaster(nullptr, 9));
  // These values are not in the frame; they are set so the test can show they survive.
  master->SetExtraWord1(0xAAAA);
  master->SetExtraByte(0x55);
  KRTPTPIntervalInfo sync = master->GetSyncInfo();
  // A start stamp that the frame must not overwrite.
  sync.durationStart = KRTTimeOfDay{1234, 5000};
  master->SetSyncInfo(sync);

  // The unit block holds port state 6, then 100 and 250, which read as a time of 100.25, then the
  // value 0xCAFE. It ends with 2 and 1, matching the two controlled master records and the one
  // unicast slave record that follow.
  Bytes block = Bytes{0x06, 0, 0, 0}(U32(100))(U32(250))(U32(0xCAFE))(U32(2))(U32(1)).Zeros(16);
  fixture.Dispatch(Frame(0x7FB1, golden::Mac(0x41)(block)(golden::PTPMaster())(golden::PTPControlledMaster())(
                                     golden::PTPControlledMaster())(golden::PTPUnicastSlave()))
                       .Vector());
  EXPECT_EQ(unit->GetPortState(), 6);
  EXPECT_DOUBLE_EQ(unit->GetPortStateTime(), 100.25);
  EXPECT_EQ(unit->GetPortStateValue(), 0xCAFEu);
  EXPECT_EQ(master->GetClockIdentity(), 0x0011223344556677u);
  EXPECT_EQ(master->GetClockClass(), 6);
  EXPECT_EQ(master->GetClockVariance(), 0x4E5D);
  EXPECT_EQ(master->GetGrandmasterIdentity(), 0x8899AABBCCDDEEFFu);
  EXPECT_EQ(master->GetAnnounceInfo().logInterval, 1);
  EXPECT_EQ(master->GetSyncInfo().logInterval, -4);
  EXPECT_EQ(master->GetSyncInfo().durationUs, 2500000u);
  EXPECT_EQ(master->GetSyncInfo().durationStart.seconds, 1234);  // the stamp stays ours
  EXPECT_TRUE(master->GetAnnounceIntervalValid());
  EXPECT_FALSE(master->GetDelayIntervalValid());
  EXPECT_EQ(master->GetAddress()->ToString(true), "10.0.0.7");
  EXPECT_EQ(master->GetExtraWord1(), 0xAAAA);  // extra words and byte stay
  EXPECT_EQ(master->GetExtraWord2(), 0);
  EXPECT_EQ(master->GetExtraByte(), 0x55);
  ASSERT_EQ(unit->GetControlledMasterCount(), 2u);
  // The first controlled master now comes from the frame's record, not from the one added above
  // with 9.
  EXPECT_EQ(unit->GetControlledMaster(0)->GetGroupId(), 3);
  ASSERT_EQ(unit->GetUnicastSlaveCount(), 1u);
  EXPECT_EQ(unit->GetUnicastSlave(0)->GetMasterAddress()->ToString(true), "10.0.0.9");
}

// ---- requests from a peer

TEST(Dispatcher, RequestsAreAnswered) {
  DispatchFixture fixture;
  // Three of these requests get no answer: the PTP unit asked through 0x7FAC, group 1 asked
  // through 0x7FAE, and the NTP unit asked through 0x7FB0. The payload-less first request gets a
  // group record for each of the two groups, so seven answers are expected.
  fixture.Dispatch(Frame(0x7FA7).Vector());
  fixture.Dispatch(Frame(0x7FA9, U32(2)).Vector());
  fixture.Dispatch(Frame(0x7FAC, golden::Mac(0x12)).Vector());
  fixture.Dispatch(Frame(0x7FAC, golden::Mac(0x42)).Vector());  // a PTP unit: no NTP details
  fixture.Dispatch(Frame(0x7FAE, U32(2)).Vector());
  fixture.Dispatch(Frame(0x7FAE, U32(1)).Vector());  // an NTP group has no port states
  fixture.Dispatch(Frame(0x7FB0, golden::Mac(0x42)).Vector());
  fixture.Dispatch(Frame(0x7FB0, golden::Mac(0x12)).Vector());
  fixture.Dispatch(Frame(0x7FB4).Vector());
  // The answer for every group leaves by turns with the others. A unit's
  // answer carries a copy of the unit as it was asked about.
  std::vector<std::pair<int32_t, std::string>> answers;
  // TakeNext hands over the command, so each one is released after it is read.
  while (auto* command = ConnectionTestAccess::TakeNext(*fixture.connection)) {
    KRTDefClass* payload = command->GetPayload();
    std::string what = payload == fixture.daemon.get() ? "the daemon" : "?";
    if (payload && payload->GetClassId() == kKRTClassUnitGroup)
      what = "group " + std::to_string(static_cast<KRTUnitGroup*>(payload)->GetId());
    if (payload && payload->GetClassId() == kKRTClassUnit) {
      const auto* unit = static_cast<KRTUnit*>(payload);
      // A payload that is the model's own unit would read as "unit"; the expected list holds only
      // copies.
      what = (unit == fixture.Unit(1, 2) || unit == fixture.Unit(2, 2) ? "unit " : "copy of ") +
             unit->GetMacAddress()->ToString(true);
    }
    answers.emplace_back(command->GetType(), what);
    command->Release();
  }
  // The two 0x7FA8 group records are separated by other answers, in the turns the comment above
  // describes.
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {0x7FAA, "group 2"},    {0x7FA8, "group 1"}, {0x7FAD, "copy of 02:00:00:00:00:12"},
      {0x7FA8, "group 2"},    {0x7FAF, "group 2"}, {0x7FB1, "copy of 02:00:00:00:00:42"},
      {0x7FB5, "the daemon"},
  };
  EXPECT_EQ(answers, expected);
}

// A unit's answer leaves with the address the unit was asked about, also
// when the service sends its group at other addresses before the answer
// leaves; what the unit reported goes with it as it was then.
TEST(Dispatcher, AUnitsAnswerCarriesTheAddressAskedAbout) {
  DispatchFixture fixture;
  // The unit's state at the time it is asked about.
  fixture.Unit(2, 2)->SetPortState(8);
  fixture.Unit(2, 2)->GetPTPMaster()->SetPriority1(17);
  fixture.Dispatch(Frame(0x7FB0, golden::Mac(0x42)).Vector());
  const uint8_t moved[6] = {0x02, 0, 0, 0, 0, 0x90};
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(moved, kKRTAddrMAC));
  // Moves every unit of group 2 to MACs from 0x90 upwards before the queued answer is taken, so
  // unit 2 ends up at 0x92.
  for (uint32_t u = 0; u < fixture.Group(2)->GetUnitCount(); ++u) {
    fixture.Group(2)->PlaceUnit(u, mac.get(), fixture.Unit(2, u)->GetIPAddress());
    mac->Add(1);
  }
  // Changed after the request, so the answer must still show port state 8.
  fixture.Unit(2, 2)->SetPortState(3);
  auto answer = KRTRef<KRTRemoteControlPendingCmd>::Adopt(ConnectionTestAccess::TakeNext(*fixture.connection));
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->GetPayload()->GetClassId(), kKRTClassUnit);
  const auto* sent = static_cast<const KRTUnit*>(answer->GetPayload());
  EXPECT_EQ(sent->GetMacAddress()->ToString(true), "02:00:00:00:00:42");
  EXPECT_EQ(fixture.Unit(2, 2)->GetMacAddress()->ToString(true), "02:00:00:00:00:92");
  EXPECT_EQ(sent->GetPortState(), 8);
  EXPECT_EQ(sent->GetPTPMaster()->GetPriority1(), 17);
}

// A service that asks about one unit again and again while its answer
// waits gets one answer (a flood copies no unit for each request); asked
// about by another address, the unit is another answer.
TEST(Dispatcher, AUnitAskedAgainIsMergedByTheAddressAsked) {
  DispatchFixture fixture;
  // Five requests for the same unit leave one answer waiting.
  for (int i = 0; i < 5; ++i) fixture.Dispatch(Frame(0x7FB0, golden::Mac(0x42)).Vector());
  EXPECT_EQ(ConnectionTestAccess::Waiting(*fixture.connection), 1u);
  const uint8_t moved[6] = {0x02, 0, 0, 0, 0, 0x90};
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(moved, kKRTAddrMAC));
  for (uint32_t u = 0; u < fixture.Group(2)->GetUnitCount(); ++u) {
    fixture.Group(2)->PlaceUnit(u, mac.get(), fixture.Unit(2, u)->GetIPAddress());
    mac->Add(1);
  }
  // The same unit asked about at its new address counts as a new answer.
  fixture.Dispatch(Frame(0x7FB0, golden::Mac(0x92)).Vector());
  EXPECT_EQ(ConnectionTestAccess::Waiting(*fixture.connection), 2u);
  std::vector<std::string> sent;
  while (auto* command = ConnectionTestAccess::TakeNext(*fixture.connection)) {
    sent.push_back(static_cast<const KRTUnit*>(command->GetPayload())->GetMacAddress()->ToString(true));
    command->Release();
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"02:00:00:00:00:42", "02:00:00:00:00:92"}));
}

// ---- what is not acted on

TEST(Dispatcher, IgnoredFrames) {
  const std::vector<uint8_t> daemonRecord = Frame(0x7FB3, golden::Daemon()).Vector();
  std::vector<uint8_t> badMagic = daemonRecord;
  // Byte 4 is one of the magic letters 'K', 'R', 'T', '2' at bytes 2 to 5, as the hand-built frame
  // below shows; changing its case breaks the magic.
  badMagic[4] = 't';
  std::vector<uint8_t> longerThanThere = daemonRecord;
  // Bytes 8 and 9 hold the frame's total length; raising the low byte claims one byte more than
  // the vector holds.
  longerThanThere[9] += 1;
  const struct {
    const char* what;
    std::vector<uint8_t> frame;
  } cases[] = {
      {"none", Frame(0x7FA4).Vector()},
      {"login", Frame(0x7FA5, Bytes{1, 0}.Zeros(18)).Vector()},
      {"user", Frame(0x7FB2, golden::User("eve", 0, 0, 0, "x")).Vector()},
      {"unknown type", Frame(0x7FBA, U32(1)).Vector()},
      {"bad magic", badMagic},
      {"longer than the bytes there", longerThanThere},
      {"header cut short", std::vector<uint8_t>(daemonRecord.begin(), daemonRecord.begin() + 11)},
      {"total below a header", Bytes{0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF, 0x00, 0x0B, 0x7F, 0xA6}.Vector()},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts in the connecting state, where a valid daemon record would change the
    // connection, so the snapshot catches any frame that is acted on.
    DispatchFixture fixture(kKRTStateConnecting);
    const std::string before = Snapshot(*fixture.connection);
    fixture.Dispatch(c.frame);
    EXPECT_EQ(Snapshot(*fixture.connection), before);
  }
}

TEST(Dispatcher, OverUDPOnlyTheDaemonRecordCounts) {
  // Every type from 0x7FA4 to 0x7FB9 is sent over UDP, except 0x7FB3, which DaemonRecordStateTable
  // covers.
  for (uint16_t type = 0x7FA4; type <= 0x7FB9; ++type) {
    if (type == 0x7FB3) continue;
    SCOPED_TRACE(type);
    DispatchFixture fixture(kKRTStateConnected);
    const std::string before = Snapshot(*fixture.connection);
    // Each with a payload that would act over TCP where the type has one.
    fixture.Dispatch(Frame(type, U32(2).Zeros(36)).Vector(), kKRTTransportUDP);
    // A second payload, a configuration block, for the types that read one.
    fixture.Dispatch(Frame(type, Configuration(0, 0, Bytes())).Vector(), kKRTTransportUDP);
    EXPECT_EQ(Snapshot(*fixture.connection), before);
  }
}

TEST(Dispatcher, ConnectionWithoutDaemonIsLeftAlone) {
  DispatchFixture fixture(kKRTStateConnected);
  // Without a daemon the connection does not move on these frames, which would otherwise change
  // its state.
  fixture.connection->SetDaemon(nullptr);
  fixture.Dispatch(Frame(0x7FA6).Vector());
  fixture.Dispatch(Frame(0x7FB3, golden::Daemon()).Vector());
  EXPECT_EQ(fixture.connection->GetState(), kKRTStateConnected);
  // Called directly with no connection and a 12-byte payload-less frame; the test only requires
  // that the call returns.
  DispatchFrame(Frame(0x7FA6).Vector().data(), 12, nullptr, kKRTTransportTCP);
}

}  // namespace
}  // namespace dispatcher_unit_test
