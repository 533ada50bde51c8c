// The order tables of the group commands and what they do to the model.
#include <gtest/gtest.h>

#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTStats.h"
#include "panel/GroupCommands.h"
#include "support/ConnectionTestAccess.h"
#include "support/PanelTestKit.h"

namespace {

// (type, index of the group in `groups`) for each command.
using Expected = std::vector<std::pair<int32_t, int>>;

Expected Describe(const GroupCommands& commands, const std::vector<KRTUnitGroup*>& groups) {
  Expected out;
  for (const GroupCommand& c : commands) {
    auto at = std::find(groups.begin(), groups.end(), c.group.get());
    out.push_back({c.type, at == groups.end() ? -1 : int(at - groups.begin())});
  }
  return out;
}

class GroupCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    groups = AddGroups(*daemon, {0, 1, 2, 3});
    groups[1]->SetRunning(true);
    groups[3]->SetRunning(true);
  }

  KRTRef<KRTDaemon> daemon = NewDaemon();
  std::vector<KRTUnitGroup*> groups;
};

constexpr int32_t kStart = kKRTMsgStartUnitGroup, kStop = kKRTMsgStopUnitGroup, kDelete = kKRTMsgDeleteUnitGroup,
                  kReset = kKRTMsgResetStatistics, kRecord = kKRTMsgUnitGroup, kStats = kKRTMsgRequestStatistics;

// Start commands come in row order whatever order the rows are given ({2, 0} gives groups 0 then
// 2), stop and delete commands come from the highest row down ({1, 3} gives 3 then 1), and reset
// commands come from the lowest row up. A start or stop that would change nothing is left out.
TEST_F(GroupCommandsTest, OrderTables) {
  struct Case {
    const char* what;
    GroupCommands commands;
    Expected expected;
  };
  const Case cases[] = {
      {"start rows 2, 0", StartGroupCommands(*daemon, {2, 0}), {{kStart, 0}, {kStart, 2}}},
      {"start skips running", StartGroupCommands(*daemon, {1, 3, 0}), {{kStart, 0}}},
      {"stop rows 1, 3", StopGroupCommands(*daemon, {1, 3}), {{kStop, 3}, {kStop, 1}}},
      {"stop skips stopped", StopGroupCommands(*daemon, {0, 2}), {}},
      {"start all", StartAllGroupCommands(*daemon), {{kStart, 0}, {kStart, 2}}},
      {"stop all", StopAllGroupCommands(*daemon), {{kStop, 1}, {kStop, 3}}},
      {"reset rows 3, 1", ResetStatisticsCommands(*daemon, {3, 1}), {{kReset, 1}, {kReset, 3}}},
      {"reset all", ResetAllStatisticsCommands(*daemon), {{kReset, 0}, {kReset, 1}, {kReset, 2}, {kReset, 3}}},
      {"rows without a group", StartGroupCommands(*daemon, {-1, 4, 99, 2, 2}), {{kStart, 2}}},
      {"add", AddGroupCommands(groups[2]), {{kRecord, 2}, {kStats, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.commands, groups), c.expected) << c.what;
}

// DeleteGroups takes the groups out of the daemon as well as returning their commands, so groups 0
// and 2 move up to rows 0 and 1.
TEST_F(GroupCommandsTest, DeleteRowsOneAndThreeRemovesThreeFirst) {
  GroupCommands commands = DeleteGroups(*daemon, {1, 3});
  EXPECT_EQ(Describe(commands, groups), (Expected{{kDelete, 3}, {kDelete, 1}}));
  ASSERT_EQ(daemon->GetUnitGroupCount(), 2u);
  EXPECT_EQ(daemon->GetUnitGroup(0), groups[0]);
  EXPECT_EQ(daemon->GetUnitGroup(1), groups[2]);
  EXPECT_EQ(daemon->GetRowsDirty(), 1);
  // The commands keep the removed groups alive.
  EXPECT_EQ(groups[3]->GetRefCount(), 1);

  // The marker is cleared first so the empty call shows that deleting nothing leaves it unset.
  daemon->SetRowsDirty(0);
  EXPECT_TRUE(DeleteGroups(*daemon, {}).empty());
  EXPECT_EQ(daemon->GetRowsDirty(), 0);
}

TEST_F(GroupCommandsTest, DeleteAllAndReplace) {
  // Groups are handled in row order: a running group (1 and 3) gets a stop right before its
  // delete, and a stopped group gets only the delete.
  GroupCommands removed = RemoveAllGroupsStopped(*daemon);
  EXPECT_EQ(Describe(removed, groups),
            (Expected{{kDelete, 0}, {kStop, 1}, {kDelete, 1}, {kDelete, 2}, {kStop, 3}, {kDelete, 3}}));
  EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);

  // The loaded groups join an empty model, so they take rows 0 and 1 and each gets one record
  // command.
  std::vector<KRTRef<KRTUnitGroup>> loaded = {NewGroup(7), NewGroup(8)};
  GroupCommands added = AppendLoadedGroups(*daemon, loaded);
  ASSERT_EQ(daemon->GetUnitGroupCount(), 2u);
  EXPECT_EQ(daemon->GetUnitGroup(1), loaded[1].get());
  EXPECT_EQ(Describe(added, {loaded[0].get(), loaded[1].get()}), (Expected{{kRecord, 0}, {kRecord, 1}}));
  EXPECT_EQ(loaded[0]->GetRefCount(), 3);  // ours, the list's, the command's

  // No loaded group is running, and DeleteAllGroups gives deletes alone, one for each group in row
  // order.
  GroupCommands all = DeleteAllGroups(*daemon);
  EXPECT_EQ(Describe(all, {loaded[0].get(), loaded[1].get()}), (Expected{{kDelete, 0}, {kDelete, 1}}));
  EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);
}

// Every delete the page asks is waited for by the model until the service
// answers it; a stop is not.
TEST_F(GroupCommandsTest, DeletesWaitForTheirAnswers) {
  // The ids are sorted so only the set of awaited ids is checked, not the order the daemon returns
  // them in.
  const auto awaited = [&] {
    std::vector<uint32_t> ids = daemon->GetIdsAwaitingDeleteAnswers();
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  DeleteGroups(*daemon, {1, 3});
  EXPECT_EQ(awaited(), (std::vector<uint32_t>{1, 3}));
  // Ids 1 and 3 were already awaited; after the second delete each still appears once in the
  // sorted list.
  RemoveAllGroupsStopped(*daemon);
  EXPECT_EQ(awaited(), (std::vector<uint32_t>{0, 1, 2, 3}));
  // TakeDeleteAnswer returns true for an awaited id and stops waiting for it, so the set ends
  // empty.
  for (uint32_t id : {0, 1, 2, 3}) EXPECT_TRUE(daemon->TakeDeleteAnswer(id)) << id;
  EXPECT_TRUE(awaited().empty());
  AddGroups(*daemon, {5});
  DeleteAllGroups(*daemon);
  EXPECT_EQ(awaited(), (std::vector<uint32_t>{5}));
}

// A loaded group whose id is taken when it joins the model, by a group of
// the model or a delete not answered yet, takes the next free one.
TEST_F(GroupCommandsTest, LoadedGroupsTakeFreeIdsWhereTheirsAreTaken) {
  // The model keeps ids 0, 1 and 2. Loaded id 1 is taken, as are 2 and 3, so it becomes 4. Id 3 is
  // awaited and 4 is now taken, so it becomes 5. Id 9 is free and is kept.
  DeleteGroups(*daemon, {3});  // id 3 awaits the answer to its delete
  std::vector<KRTRef<KRTUnitGroup>> loaded = {NewGroup(1), NewGroup(3), NewGroup(9)};
  AppendLoadedGroups(*daemon, loaded);
  EXPECT_EQ(loaded[0]->GetId(), 4u);  // 1, 2 and 3 are taken
  EXPECT_EQ(loaded[1]->GetId(), 5u);
  EXPECT_EQ(loaded[2]->GetId(), 9u);
  // Only the id changes; the group keeps the name it was loaded with.
  EXPECT_EQ(loaded[0]->GetName(), "group 1");
  EXPECT_EQ(daemon->FindUnitGroupById(4), loaded[0].get());
}

TEST_F(GroupCommandsTest, QueueingKeepsTheOrderAndAReferencePerCommand) {
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x7F000001u));
  auto connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
  KRTRef<KRTUnitGroup> group = NewGroup(9);
  QueueGroupCommands(*connection, AddGroupCommands(group.get()));
  // One reference is the test's, and each of the two queued commands holds one more.
  EXPECT_EQ(group->GetRefCount(), 3);
  std::vector<int32_t> types;
  // Commands are taken in the order they were queued. Releasing each one drops its reference on
  // the group, so the count falls back to 1.
  while (auto* command = ConnectionTestAccess::TakeNext(*connection)) {
    EXPECT_EQ(command->GetPayload(), group.get());
    types.push_back(command->GetType());
    command->Release();
  }
  EXPECT_EQ(types, (std::vector<int32_t>{kRecord, kStats}));
  EXPECT_EQ(group->GetRefCount(), 1);
}

// Every group gets nonzero values in all three statistics sets, so the checks can show that the
// reset touches only row 2 and clears all three sets.
TEST_F(GroupCommandsTest, ResetClearsTheThreeSetsAtOnce) {
  for (KRTUnitGroup* g : groups) {
    g->GetStats()->SetRequestsSent(5);
    g->GetNTPStats()->SetRequestsSent(6);
    g->GetPTPStats()->SetSyncsSent(7);
  }
  // ResetStatisticsCommands only builds the commands; ResetGroupStatistics applies them to the
  // groups' statistics.
  ResetGroupStatistics(ResetStatisticsCommands(*daemon, {2}));
  EXPECT_EQ(groups[2]->GetStats()->GetRequestsSent(), 0u);
  EXPECT_EQ(groups[2]->GetNTPStats()->GetRequestsSent(), 0u);
  EXPECT_EQ(groups[2]->GetPTPStats()->GetSyncsSent(), 0u);
  EXPECT_EQ(groups[1]->GetStats()->GetRequestsSent(), 5u);
}

}  // namespace
