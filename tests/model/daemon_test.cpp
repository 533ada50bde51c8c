/*
 * Exercises the daemon model's lists and counters: interfaces kept in case-insensitive name order,
 * users sorted by role and then by the bytes of their names, and unit groups found by id or by
 * unit address. An id index and a running unit total must follow every change of the group list,
 * including merges of received groups, duplicated entries and removals, and must keep agreeing
 * when a link thread and a window thread share the model under its lock. Further tests cover
 * delete requests awaiting answers, merging a received group into a local one, marking groups
 * started and stopped, and queuing one command on each connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "model/GroupIds.h"
#include "model/KRTCommandQueue.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitCountLimit.h"
#include "support/DaemonTestAccess.h"

namespace daemon_test {
namespace {

using AddrRef = KRTRef<KRTNetAddr>;
using DaemonRef = KRTRef<KRTDaemon>;

// kKRTParseAny takes either form these tests use, a MAC or an IP address.
AddrRef Addr(const char* text) { return AddrRef::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

DaemonRef NewDaemon() {
  // The runtime 90,250,000 µs checked in the defaults test comes from the arguments 90 (seconds)
  // and 250000 (microseconds).
  return DaemonRef::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 250000, 0, "beta"));
}

// A group of `count` units from 10.0.0.1 / 02:00:00:00:00:01, the failure
// simulation optionally on.
KRTUnitGroup* NewGroup(uint32_t id, uint32_t count, const char* ip = "10.0.0.1",
                       KRTFailSimParams* fail = nullptr) {
  // The address and NTP references last only through the constructor call. The group comes back
  // raw with one reference, which the caller adopts or hands to AddUnitGroup.
  AddrRef mac = Addr("02:00:00:00:00:01"), first = Addr(ip);
  auto ntp = KRTRef<KRTNTPParams>::Adopt(new KRTNTPParams);
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "owner";
  settings.interfaceIndex = 1;
  settings.name = "group";
  settings.prefixLength = 24;
  KRTUnitGroupParts parts;
  parts.unitCount = count;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = first.get();
  parts.ntpParams = ntp.get();
  parts.failSimParams = fail;
  return new KRTUnitGroup(settings, parts);
}

std::string IpOf(const KRTUnitGroup* g, size_t i) { return g->GetUnit(i)->GetIPAddress()->ToString(true); }

TEST(Daemon, NewModelHasTheDocumentedDefaults) {
  DaemonRef d = NewDaemon();
  EXPECT_EQ(d->GetClassId(), kKRTClassDaemon);
  // 90 s and 250,000 µs give 90,250,000 µs; the seconds getter drops the fraction and gives 90.
  EXPECT_EQ(d->GetRuntime(), 90250000u);
  EXPECT_EQ(d->GetRuntimeSeconds(), 90u);
  EXPECT_EQ(d->GetVersionSuffix(), "beta");
  EXPECT_EQ(d->GetTcpPort(), 63624);
  EXPECT_EQ(d->GetAnonymousLogin(), 1);
  EXPECT_EQ(d->GetPeriodicAnnouncements(), 1);
  EXPECT_EQ(d->GetUdpSourcePort(), 65352);
  EXPECT_EQ(d->GetUdpDestinationPort(), 65353);
  EXPECT_EQ(d->GetStatisticsInterval(), 30u);
  EXPECT_EQ(d->GetStatisticsFile(), "");
  EXPECT_EQ(d->GetRowsDirty(), 0);
  EXPECT_EQ(d->GetSettingsChanged(), 0);
  EXPECT_EQ(d->GetMinMacAddress()->ToString(), "02:4B:52:FF:00:00");
  EXPECT_EQ(d->GetDefaultMacAddress()->ToString(), "02:4B:52:FF:00:00");
  EXPECT_EQ(d->GetMaxMacAddress()->ToString(), "02:4B:52:FF:FF:FF");
  EXPECT_EQ(d->GetMinIPv4Address()->ToString(true), "10.0.0.1");
  EXPECT_EQ(d->GetDefaultIPv4Address()->ToString(true), "172.26.1.1");
  EXPECT_EQ(d->GetMaxIPv4Address()->ToString(true), "192.168.255.255");
  EXPECT_EQ(d->GetMinIPv6Address()->ToString(true), "2000::1");
  EXPECT_EQ(d->GetDefaultIPv6Address()->ToString(true), "2000::1");
  EXPECT_EQ(d->GetMaxIPv6Address()->ToString(true), "2000::ffff:ffff:ffff:ffff");
}

TEST(Daemon, InterfacesKeepCaseInsensitiveNameOrder) {
  DaemonRef d = NewDaemon();
  // ETH0 and eth0 are equal ignoring case; eth0, inserted last, is expected ahead of ETH0.
  for (const char* name : {"eth1", "ETH0", "eth0"}) d->InsertInterfaceSorted(new KRTNetIf(name, 1, ""));
  ASSERT_EQ(d->GetInterfaceCount(), 3u);
  EXPECT_EQ(d->GetInterface(0)->GetName(), "eth0");
  EXPECT_EQ(d->GetInterface(1)->GetName(), "ETH0");
  EXPECT_EQ(d->GetInterface(2)->GetName(), "eth1");
  // An index past the end gives null rather than failing.
  EXPECT_EQ(d->GetInterface(3), nullptr);
  // The lookup ignores case and gives the first match, index 0, while "eth" is only a prefix and
  // matches nothing.
  EXPECT_EQ(d->FindInterfaceByName("ETH0"), d->GetInterface(0));
  EXPECT_EQ(d->FindInterfaceByName("eth"), nullptr);
  d->ClearInterfaces();
  EXPECT_EQ(d->GetInterfaceCount(), 0u);
}

TEST(Daemon, UsersSortByRoleThenByBytes) {
  DaemonRef d = NewDaemon();
  // Role 0 sorts before role 1; within a role, byte order puts "Alice" before "bob" because
  // upper-case letters come before lower-case ones.
  d->AddUser(new KRTRemoteUser("bob", 1, 0, "", 0));
  d->AddUser(new KRTRemoteUser("zed", 0, 0, "", 0));
  d->AddUser(new KRTRemoteUser("Alice", 1, 0, "", 0));
  d->AddUser(new KRTRemoteUser("adam", 0, 0, "first", 0));
  d->AddUser(new KRTRemoteUser("adam", 0, 0, "second", 0));  // equal keys keep their order
  d->SortUsers();
  std::vector<std::string> order;
  for (size_t i = 0; i < d->GetUserCount(); ++i) order.push_back(d->GetUser(i)->GetName());
  EXPECT_EQ(order, (std::vector<std::string>{"adam", "adam", "zed", "Alice", "bob"}));
  EXPECT_EQ(d->GetUser(0)->GetPassword(), "first");
  EXPECT_EQ(d->FindUserByName("adam"), d->GetUser(0));
  // User names, unlike interface names, are matched with case.
  EXPECT_EQ(d->FindUserByName("Bob"), nullptr);
  // Index 9 is past the five users, so nothing is removed; removing index 0 then drops the first
  // "adam".
  d->RemoveUserAt(9);
  d->RemoveUserAt(0);
  EXPECT_EQ(d->GetUser(0)->GetPassword(), "second");
}

TEST(Daemon, GroupsAreFoundByIdAndByUnitAddress) {
  DaemonRef d = NewDaemon();
  d->AddUnitGroup(NewGroup(5, 10, "10.0.0.1"));
  d->AddUnitGroup(NewGroup(9, 10, "10.0.1.1"));
  size_t index = 99;
  EXPECT_EQ(d->FindUnitGroupById(9, &index), d->GetUnitGroup(1));
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(d->FindUnitGroupById(6), nullptr);
  AddrRef a = Addr("10.0.1.4");
  EXPECT_EQ(d->FindUnitGroupByUnitAddress(a.get()), d->GetUnitGroup(1));
  d->RemoveUnitGroupAt(0);
  EXPECT_EQ(d->GetUnitGroup(0)->GetId(), 9u);
  d->ClearUnitGroups();
  EXPECT_EQ(d->GetUnitGroupCount(), 0u);
}

// Deletes asked and not yet answered are counted by id, apart from the
// list: a delete asked twice of one id waits for two answers, and the ids
// are taken for new groups until then.
TEST(Daemon, DeletesAskedWaitForTheirAnswers) {
  DaemonRef d = NewDaemon();
  d->AddUnitGroup(NewGroup(5, 1));
  EXPECT_FALSE(d->AwaitsDeleteAnswer(5));
  // No delete was noted for 5, so there is no answer to take.
  EXPECT_FALSE(d->TakeDeleteAnswer(5));  // a delete the program did not ask
  d->NoteDeleteAsked(5);
  d->NoteDeleteAsked(5);
  d->NoteDeleteAsked(8);
  // Clearing the group list leaves the awaited counts untouched.
  d->ClearUnitGroups();  // the list's changes leave them
  EXPECT_TRUE(d->AwaitsDeleteAnswer(5));
  std::vector<uint32_t> ids = d->GetIdsAwaitingDeleteAnswers();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<uint32_t>{5, 8}));
  // Awaited ids stay taken even with no group of that id listed.
  EXPECT_EQ(TakenGroupIds(*d), (std::unordered_set<uint32_t>{5, 8}));
  EXPECT_TRUE(d->TakeDeleteAnswer(5));
  EXPECT_TRUE(d->AwaitsDeleteAnswer(5));
  // Id 5 was asked twice, so it is awaited until its second answer is taken.
  EXPECT_TRUE(d->TakeDeleteAnswer(5));
  EXPECT_FALSE(d->AwaitsDeleteAnswer(5));
  EXPECT_FALSE(d->TakeDeleteAnswer(5));
  d->AddUnitGroup(NewGroup(3, 1));
  // With both answers for 5 taken, id 5 is free again; the new group 3 and the still-awaited 8 are
  // taken.
  EXPECT_EQ(TakenGroupIds(*d), (std::unordered_set<uint32_t>{3, 8}));
  // Every awaited id is dropped at once, whatever its count.
  d->ForgetAskedDeletes();
  EXPECT_FALSE(d->AwaitsDeleteAnswer(8));
  EXPECT_TRUE(d->GetIdsAwaitingDeleteAnswers().empty());
}

// A group is found again where it was last found, until the list changes
// under it: then where it is now, always the first group of its id.
TEST(Daemon, AGroupFoundByIdIsFoundWhereItIsNow) {
  DaemonRef d = NewDaemon();
  // Two groups have id 2, at places 1 and 3; a find must always give the one at 1.
  for (uint32_t id : {1, 2, 3, 2}) d->AddUnitGroup(NewGroup(id, 1, ("10.0.0." + std::to_string(id)).c_str()));
  KRTUnitGroup* firstTwo = d->GetUnitGroup(1);
  size_t index = 99;
  // Each id is asked twice so the second find goes through the place remembered by the first.
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(d->FindUnitGroupById(2, &index), firstTwo);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(d->FindUnitGroupById(3, &index), d->GetUnitGroup(2));
  }
  // The list is now 2, 3, 2, so group 3 stands at place 1.
  d->RemoveUnitGroupAt(0);  // every group moves up
  EXPECT_EQ(d->FindUnitGroupById(3, &index), d->GetUnitGroup(1));
  EXPECT_EQ(index, 1u);
  // The list is now 3, 2: the remaining group 2, formerly at place 3, is found at place 1.
  d->RemoveUnitGroupAt(0);  // the first group 2 goes: the other is found
  EXPECT_EQ(d->FindUnitGroupById(2, &index), d->GetUnitGroup(1));
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(d->FindUnitGroupById(1), nullptr);
  d->ClearUnitGroups();
  EXPECT_EQ(d->FindUnitGroupById(3), nullptr);
  d->AddUnitGroup(NewGroup(7, 1, "10.0.0.7"));
  EXPECT_EQ(d->FindUnitGroupById(7, &index), d->GetUnitGroup(0));
  EXPECT_EQ(index, 0u);
}

// What the index and the unit total must give: the first group of each id,
// where it stands, and the units of every group listed, found by walking
// the list.
void ExpectIndexAndTotalAgreeWithTheList(const KRTDaemon& d) {
  // The daemon's lock is held for the whole walk so the list, the index and the total are seen in
  // one state.
  KRTLock hold(&d);
  uint64_t units = 0;
  std::vector<uint32_t> seen;
  for (size_t i = 0; i < d.GetUnitGroupCount(); ++i) {
    const KRTUnitGroup* group = d.GetUnitGroup(i);
    units += group->GetUnitCount();
    // Later groups of an id already seen are only counted: a find must give the first one.
    if (std::find(seen.begin(), seen.end(), group->GetId()) != seen.end()) continue;
    seen.push_back(group->GetId());
    size_t index = 99;
    EXPECT_EQ(d.FindUnitGroupById(group->GetId(), &index), group) << "id " << group->GetId();
    EXPECT_EQ(index, i) << "id " << group->GetId();
  }
  // Ids 0 to 7 with no listed group must find nothing.
  for (uint32_t id = 0; id < 8; ++id) {
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    EXPECT_EQ(d.FindUnitGroupById(id), nullptr) << id;
  }
  // The total sums every list entry, so a group listed twice counts its units twice.
  EXPECT_EQ(d.GetUnitTotal(), units);
}

// Every way the list and its groups' units change, one after another on one
// service, each followed by a look from a find and the total. The groups
// are made at the same addresses: only ids and counts matter here.
TEST(Daemon, IndexAndUnitTotalFollowEveryChangeOfTheList) {
  DaemonRef d = NewDaemon();
  // MergeUnitGroup gives null when no group has the id; the received group is then listed, Detach
  // handing its reference to the list.
  const auto merge = [&d](uint32_t id, uint32_t count) {
    auto received = KRTRef<KRTUnitGroup>::Adopt(NewGroup(id, count));
    if (!d->MergeUnitGroup(received.get(), true)) d->AddUnitGroup(received.Detach());
  };
  KRTRef<KRTUnitGroup> gone;  // a group taken out of the list, still held
  // Each step's total is the unit sum expected after it. For example, the first merges give 3 + 5
  // + 0 = 8, and merge(1, 7) later grows the first id-1 group from 3 to 7, taking 10 to 14.
  const struct {
    const char* what;
    std::function<void()> act;
    uint64_t total;
  } steps[] = {
      {"received, new ids",
       [&] {
         merge(1, 3);
         merge(2, 5);
         merge(3, 0);
       },
       8},
      {"a second group of id 1, from a file", [&] { d->AddUnitGroup(NewGroup(1, 2)); }, 10},
      {"received again: the first of id 1 grows", [&] { merge(1, 7); }, 14},
      {"received again: group 2 shrinks", [&] { merge(2, 1); }, 10},
      {"the editor adds units", [&] { d->GetUnitGroup(2)->AddUnit(new KRTUnit(nullptr, nullptr, 0, 0)); }, 11},
      {"the editor cuts units", [&] { d->GetUnitGroup(0)->TruncateUnits(4); }, 8},
      {"a unit removed", [&] { d->GetUnitGroup(0)->RemoveUnitAt(0); }, 7},
      {"units appended",
       [&] {
         // Group 3 had no units; two appended give the step's 7 + 2 = 9.
         d->FindUnitGroupById(3)->AppendUnits(2, Addr("02:00:00:00:00:09").get(), Addr("10.0.0.9").get(), nullptr,
                                              nullptr);
       },
       9},
      {"the last group goes, an earlier one keeps its id", [&] { d->RemoveUnitGroupAt(3); }, 7},
      {"a second group of id 2 behind", [&] { d->AddUnitGroup(NewGroup(2, 2)); }, 9},
      {"the first goes: every group moves up",
       [&] {
         // The held reference keeps the removed group alive, so the later step can change its
         // units and show that the total ignores it.
         gone = KRTRef<KRTUnitGroup>::Share(d->GetUnitGroup(0));
         d->RemoveUnitGroupAt(0);
       },
       6},
      {"the first of id 2 goes: the other is first", [&] { d->RemoveUnitGroupAt(0); }, 5},
      {"the last group goes, the first of its id", [&] { d->RemoveUnitGroupAt(1); }, 3},
      {"a group gone from the list counts no more", [&] { gone->TruncateUnits(0); }, 3},
      {"no group at the place: nothing", [&] { d->RemoveUnitGroupAt(7); }, 3},
      {"one group listed twice counts twice, another between",
       [&] {
         d->AddUnitGroup(NewGroup(4, 1));
         // The same group is listed a second time; the extra reference is the one the second entry
         // takes over.
         d->GetUnitGroup(0)->AddRef();
         d->AddUnitGroup(d->GetUnitGroup(0));
       },
       7},
      {"and its units twice", [&] { d->GetUnitGroup(2)->AddUnit(new KRTUnit(nullptr, nullptr, 0, 0)); }, 9},
      {"its first place goes: the later one holds the id", [&] { d->RemoveUnitGroupAt(0); }, 5},
      {"listed twice again",
       [&] {
         d->GetUnitGroup(1)->AddRef();
         d->AddUnitGroup(d->GetUnitGroup(1));
       },
       9},
      {"its later place goes: the earlier one stays first", [&] { d->RemoveUnitGroupAt(2); }, 5},
      {"the group before it goes", [&] { d->RemoveUnitGroupAt(0); }, 4},
      {"cleared", [&] { d->ClearUnitGroups(); }, 0},
      {"received after the clear",
       [&] {
         merge(5, 6);
         merge(1, 1);
       },
       7},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Each step is checked twice: the index and total against a walk of the list, and the total
    // against the number worked out by hand.
    ExpectIndexAndTotalAgreeWithTheList(*d);
    EXPECT_EQ(d->GetUnitTotal(), step.total);
  }
}

// The link thread weighs, merges, appends and deletes groups while the
// window's thread changes the units of listed groups and finds groups by id:
// each find names a group of the id asked, and once both are done the index
// and the total agree with the list. (The ThreadSanitizer build sees the
// races and lock-order faults a run alone may miss.)
TEST(Daemon, IndexAndUnitTotalHoldWhileTheLinkAndTheWindowShareTheList) {
  DaemonRef d = NewDaemon();
  // Eight groups with ids 0 to 7 are listed before the threads start.
  for (uint32_t id = 0; id < 8; ++id) d->AddUnitGroup(NewGroup(id, 1));
  std::atomic<bool> linkDone{false};
  std::thread link([&] {
    for (uint32_t round = 0; round < 3000; ++round) {
      // Ids run over 0 to 23, so merges both update listed groups and add new ones.
      const uint32_t id = round % 24;
      // Every id must still leave room for units; an allowance of zero is reported as a failure.
      if (UnitAllowance(*d, id) == 0) ADD_FAILURE() << "no room in a range of 65,536";
      auto received = KRTRef<KRTUnitGroup>::Adopt(NewGroup(id, round % 4));
      if (!d->MergeUnitGroup(received.get(), true)) d->AddUnitGroup(received.Detach());
      if (round % 5 != 0) continue;
      // The find and the removal share one hold so no other change of the list can come between
      // them.
      KRTLock hold(d.get());  // a deletion notice: found and removed under one hold
      size_t index = 0;
      if (d->FindUnitGroupById((round / 5) % 24, &index)) d->RemoveUnitGroupAt(index);
    }
    linkDone = true;
  });
  for (size_t round = 0; !linkDone; ++round) {
    KRTRef<KRTUnitGroup> edited;
    {
      KRTLock hold(d.get());
      const size_t count = d->GetUnitGroupCount();
      // The reference is taken under the daemon's lock so the group outlives a removal by the link
      // thread once the lock is let go.
      if (count > 0) edited = KRTRef<KRTUnitGroup>::Share(d->GetUnitGroup(round % count));
    }
    if (edited) {  // the editor's save takes the group's lock only
      edited->AddUnit(new KRTUnit(nullptr, nullptr, 0, 0));
      edited->TruncateUnits(round % 3);
    }
    const uint32_t id = uint32_t(round % 24);
    KRTLock hold(d.get());
    const KRTUnitGroup* found = d->FindUnitGroupById(id);
    // Under the lock, any group found must carry the id asked for.
    if (found && found->GetId() != id) ADD_FAILURE() << "asked for " << id << ", found " << found->GetId();
  }
  link.join();
  // With the link thread joined, the index and total must match the list exactly.
  ExpectIndexAndTotalAgreeWithTheList(*d);
}

// Merges a received group of `count` units into a local group of 10.
class Merge : public ::testing::Test {
 protected:
  // A local group of id 3 with 10 units and owner "keeper"; each received group has the same id,
  // another name and another owner, so the tests can tell which fields a merge takes.
  void SetUp() override {
    d = NewDaemon();
    d->AddUnitGroup(NewGroup(3, 10));
    local = d->GetUnitGroup(0);
    local->SetOwner("keeper");
  }
  KRTRef<KRTUnitGroup> Received(uint32_t count, const char* ip = "10.0.0.1") {
    auto r = KRTRef<KRTUnitGroup>::Adopt(NewGroup(3, count, ip));
    r->SetName("renamed");
    r->SetOwner("sender");
    return r;
  }
  DaemonRef d;
  KRTUnitGroup* local = nullptr;
};

TEST_F(Merge, GrowAndShrinkKeepOwnerAndStatistics) {
  KRTStats* stats = local->GetStats();
  KRTUnit* unit0 = local->GetUnit(0);
  auto grown = Received(12);
  EXPECT_EQ(d->MergeUnitGroup(grown.get(), true), local);
  ASSERT_EQ(local->GetUnitCount(), 12u);
  EXPECT_EQ(IpOf(local, 11), "10.0.0.12");
  EXPECT_EQ(local->GetUnit(0), unit0);  // existing units are re-addressed, not rebuilt
  EXPECT_EQ(local->GetName(), "renamed");
  EXPECT_EQ(local->GetOwner(), "keeper");
  EXPECT_EQ(local->GetStats(), stats);
  auto shrunk = Received(8, "10.0.5.1");
  d->MergeUnitGroup(shrunk.get(), true);
  ASSERT_EQ(local->GetUnitCount(), 8u);
  EXPECT_EQ(IpOf(local, 0), "10.0.5.1");
  EXPECT_EQ(IpOf(local, 7), "10.0.5.8");
  EXPECT_EQ(d->GetUnitGroupCount(), 1u);
}

TEST_F(Merge, UnknownIdGivesNull) {
  auto other = KRTRef<KRTUnitGroup>::Adopt(NewGroup(4, 1));
  // No local group has id 4: nothing is merged and the list keeps its one group.
  EXPECT_EQ(d->MergeUnitGroup(other.get(), true), nullptr);
  EXPECT_EQ(d->GetUnitGroupCount(), 1u);
}

TEST_F(Merge, ReceivedGroupWithoutUnitsEmptiesTheLocalGroup) {
  auto empty = Received(0);
  EXPECT_EQ(d->MergeUnitGroup(empty.get(), true), local);
  EXPECT_EQ(local->GetUnitCount(), 0u);
  // And back: a group without units grows again.
  auto again = Received(2);
  d->MergeUnitGroup(again.get(), true);
  EXPECT_EQ(IpOf(local, 1), "10.0.0.2");
}

TEST_F(Merge, ZeroIPAddressesStayZero) {
  auto layer2 = Received(12, "0.0.0.0");
  d->MergeUnitGroup(layer2.get(), true);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(IpOf(local, i), "0.0.0.0");
  // Zero IP addresses are not stepped, but MAC addresses still are: 02:00:00:00:00:01 plus 11
  // gives :0C for unit 11.
  EXPECT_EQ(local->GetUnit(11)->GetMacAddress()->ToString(), "02:00:00:00:00:0C");
}

TEST_F(Merge, RunningGroupWhoseLayoutChangesIsRestarted) {
  d->MarkGroupStarted(0, true, true);
  ASSERT_TRUE(local->IsRunning());
  // The running-unit count set to 40 must read the same after the merge, although the group grows
  // from 10 to 12 units.
  d->SetRunningUnits(40);
  auto grown = Received(12);
  EXPECT_EQ(d->MergeUnitGroup(grown.get(), true), local);
  EXPECT_TRUE(local->IsRunning());
  EXPECT_EQ(local->GetUnitCount(), 12u);
  EXPECT_EQ(d->GetRunningUnits(), 40u);
}

TEST_F(Merge, FailureTimesAreDrawnFromTheReceivedSimulation) {
  // The simulation is given 70 twice and 7 twice, and every unit must then draw exactly 70 and 7.
  auto fail = KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams(true, 70, 70, 7, 7));
  auto r = KRTRef<KRTUnitGroup>::Adopt(NewGroup(3, 11, "10.0.0.1", fail.get()));
  d->MergeUnitGroup(r.get(), true);
  EXPECT_TRUE(local->GetFailSimParams()->GetActive());
  EXPECT_NE(local->GetFailSimParams(), fail.get());  // assigned into the local object
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(local->GetUnit(i)->GetTimeBetweenFailures(), 70u);
    EXPECT_EQ(local->GetUnit(i)->GetTimeToRecover(), 7u);
  }
}

TEST_F(Merge, GroupRemovedWhileTheStopWaitsIsNotTouched) {
  // The group is marked running; the extra reference below makes a stop wait.
  d->MarkGroupStarted(0, false, false);
  local->AddRef();  // a pending command still holds the group: the stop waits for it
  auto grown = Received(12);
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    d->RemoveUnitGroupAt(0);
    local->Release();  // the merge's own reference keeps it alive
  });
  // The group was removed during the wait, so the merge gives null and leaves it as it was.
  EXPECT_EQ(d->MergeUnitGroup(grown.get(), false), nullptr);
  other.join();
  EXPECT_EQ(d->GetUnitGroupCount(), 0u);
}

TEST(Daemon, MarkStartedAndStoppedChangeOnlyWhatTheyMust) {
  DaemonRef d = NewDaemon();
  d->AddUnitGroup(NewGroup(1, 10));
  KRTUnitGroup* g = d->GetUnitGroup(0);
  // Stopping a group that is not running changes nothing.
  d->MarkGroupStopped(0, false);  // not running: nothing
  EXPECT_EQ(d->GetRunningUnits(), 0u);
  g->GetStats()->SetSyncsSent(5);
  // The start clears the group's statistics (5 syncs sent become 0) and adds its 10 units to the
  // running count.
  d->MarkGroupStarted(0, false, true);
  EXPECT_TRUE(g->IsRunning());
  EXPECT_EQ(d->GetRunningUnits(), 10u);
  EXPECT_EQ(g->GetStats()->GetSyncsSent(), 0u);
  d->MarkGroupStarted(0, false, true);  // already running: nothing
  EXPECT_EQ(d->GetRunningUnits(), 10u);
  // No group stands at place 7: the start and stop do nothing.
  d->MarkGroupStarted(7, false, true);
  d->MarkGroupStopped(7, false);
  // With true the group is only marked stopped: its 10 units stay in the running count.
  d->MarkGroupStopped(0, true);  // mark only
  EXPECT_FALSE(g->IsRunning());
  EXPECT_EQ(d->GetRunningUnits(), 10u);
}

TEST(Daemon, StopWaitsForOtherHoldersButNotForever) {
  DaemonRef d = NewDaemon();
  d->AddUnitGroup(NewGroup(1, 10));
  KRTUnitGroup* g = d->GetUnitGroup(0);
  d->MarkGroupStarted(0, false, false);
  g->AddRef();
  // The clock starts before the holder thread, so the stop's wait is measured whole.
  auto start = std::chrono::steady_clock::now();  // before the holder can let go
  std::thread holder([g] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    g->Release();
  });
  d->MarkGroupStopped(0, false);
  holder.join();
  // The stop returned only after the holder let go, at least 20 ms later.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  EXPECT_EQ(d->GetRunningUnits(), 0u);
  // A holder that never lets go: the stop gives up waiting after its limit.
  d->MarkGroupStarted(0, false, false);
  g->AddRef();
  d->MarkGroupStopped(0, false);
  EXPECT_FALSE(g->IsRunning());
  EXPECT_EQ(d->GetRunningUnits(), 0u);
  // Gives back the reference the stop gave up waiting for.
  g->Release();
}

TEST(Daemon, StopReArmsAnAppliedLeapSecond) {
  // The two instants are 600 s apart; the date simulation starts at the first.
  constexpr int64_t k20210331Last10 = 1617234600, k20210401 = 1617235200;
  DaemonRef d = NewDaemon();
  d->AddUnitGroup(NewGroup(1, 1));
  KRTUnitGroup* g = d->GetUnitGroup(0);
  auto date = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams(true, 1, k20210331Last10));
  g->SetDateSimParams(date.get());
  KRTPTPParams* ptp = g->GetPTPParams();
  d->MarkGroupStarted(0, false, false);
  // Applying the leap second clears the pending flag and raises the UTC offset from 37 to 38.
  date->ApplyLeapSecond(ptp);
  ASSERT_EQ(date->GetPendingLeapSecond(), 0);
  ASSERT_EQ(ptp->GetCurrentUtcOffset(), 38);
  // The stop undoes the applied leap second: pending and indicator set again, the leap instant in
  // microseconds (seconds × 1,000,000), and the offset back to 37.
  d->MarkGroupStopped(0, false);
  EXPECT_EQ(date->GetPendingLeapSecond(), 1);
  EXPECT_EQ(date->GetLeapSecondIndicator(), 1);
  EXPECT_EQ(date->GetLeapInstant(), uint64_t(k20210401) * 1000000);
  EXPECT_EQ(ptp->GetCurrentUtcOffset(), 37);
}

// Records what it is asked to queue.
class FakeQueue : public KRTCommandQueue {
 public:
  FakeQueue() : KRTCommandQueue(kKRTClassRemoteConnection) {}
  // Entries are recorded under the queue's own lock.
  void QueueCommand(int32_t type, KRTDefClass* payload) override {
    KRTLock hold(this);
    queued.push_back({type, payload});
  }
  std::vector<std::pair<int32_t, KRTDefClass*>> queued;

 protected:
  // A protected destructor leaves deletion to the last Release.
  ~FakeQueue() override = default;
};

TEST(Daemon, QueueOnAllConnectionsReachesEachInOrder) {
  DaemonRef d = NewDaemon();
  auto a = KRTRef<FakeQueue>::Adopt(new FakeQueue), b = KRTRef<FakeQueue>::Adopt(new FakeQueue);
  // The extra reference is the one AddConnection takes over, leaving the test's own reference.
  a->AddRef();
  b->AddRef();
  DaemonTestAccess::AddConnection(*d, a.get());
  DaemonTestAccess::AddConnection(*d, b.get());
  // Each payload pointer, null included, reaches every connection unchanged and in the order
  // queued.
  d->QueueOnAllConnections(0x7FB5, d.get());
  d->QueueOnAllConnections(0x7FA6, nullptr);
  using Entry = std::pair<int32_t, KRTDefClass*>;
  std::vector<Entry> expected{{0x7FB5, d.get()}, {0x7FA6, nullptr}};
  EXPECT_EQ(a->queued, expected);
  EXPECT_EQ(b->queued, expected);
  EXPECT_EQ(a->GetRefCount(), 2);  // the model's and ours
}

}  // namespace
}  // namespace daemon_test
