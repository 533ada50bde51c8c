// An opened file's groups wait for the service's answers to the deletes of
// the groups they replace.
#include <gtest/gtest.h>

#include "link/FrameHeader.h"
#include "panel/GroupCommands.h"
#include "panel/ReplacingGroups.h"
#include "support/PanelTestKit.h"

namespace replacing_groups_test {
namespace {

std::vector<uint32_t> Ids(const KRTDaemon& daemon) {
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i) ids.push_back(daemon.GetUnitGroup(i)->GetId());
  return ids;
}

TEST(ReplacingGroups, InPlaceOnceEveryDeleteIsAnswered) {
  KRTRef<KRTDaemon> daemon = NewDaemon();
  AddGroups(*daemon, {1, 2, 3})[1]->SetRunning(true);
  ReplacingGroups opened;
  EXPECT_FALSE(opened.IsWaiting());
  opened.Wait({NewGroup(1), NewGroup(2), NewGroup(3)}, RemoveAllGroupsStopped(*daemon));
  EXPECT_TRUE(opened.IsWaiting());
  EXPECT_EQ(opened.Count(), 3u);
  // The service answers in turn, at its own pace; an answer out of turn
  // counts too.
  for (uint32_t id : {1, 3}) {
    EXPECT_TRUE(opened.TakeWhenDeletesAnswered(*daemon).empty());
    EXPECT_EQ(daemon->GetUnitGroupCount(), 0u);
    ASSERT_TRUE(daemon->TakeDeleteAnswer(id));
  }
  EXPECT_TRUE(opened.TakeWhenDeletesAnswered(*daemon).empty());
  EXPECT_FALSE(opened.DeletesAnswered(*daemon));
  ASSERT_TRUE(daemon->TakeDeleteAnswer(2));
  EXPECT_TRUE(opened.DeletesAnswered(*daemon));
  EXPECT_TRUE(opened.IsWaiting()) << "told, not placed";
  const GroupCommands records = opened.TakeWhenDeletesAnswered(*daemon);
  EXPECT_FALSE(opened.IsWaiting());
  EXPECT_EQ(Ids(*daemon), (std::vector<uint32_t>{1, 2, 3}));  // the file's ids
  ASSERT_EQ(records.size(), 3u);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].type, kKRTMsgUnitGroup);
    EXPECT_EQ(records[i].group.get(), daemon->GetUnitGroup(i));
  }
  EXPECT_TRUE(opened.TakeWhenDeletesAnswered(*daemon).empty());
}

TEST(ReplacingGroups, WithoutGroupsToDeleteInPlaceAtOnce) {
  KRTRef<KRTDaemon> daemon = NewDaemon();
  ReplacingGroups opened;
  opened.Wait({NewGroup(4)}, RemoveAllGroupsStopped(*daemon));
  EXPECT_EQ(opened.TakeWhenDeletesAnswered(*daemon).size(), 1u);
  EXPECT_EQ(Ids(*daemon), (std::vector<uint32_t>{4}));
}

// A second file opened while the first one's groups wait replaces them; the
// deletes still unanswered are waited for along with its own.
TEST(ReplacingGroups, ASecondFileWaitsForTheDeletesOfBoth) {
  KRTRef<KRTDaemon> daemon = NewDaemon();
  AddGroups(*daemon, {1, 2});
  ReplacingGroups opened;
  opened.Wait({NewGroup(1)}, RemoveAllGroupsStopped(*daemon));
  ASSERT_TRUE(daemon->TakeDeleteAnswer(1));
  EXPECT_TRUE(opened.TakeWhenDeletesAnswered(*daemon).empty());
  AddGroups(*daemon, {7});  // added meanwhile
  opened.Wait({NewGroup(7), NewGroup(8)}, RemoveAllGroupsStopped(*daemon));
  EXPECT_EQ(opened.Count(), 2u);
  ASSERT_TRUE(daemon->TakeDeleteAnswer(7));
  EXPECT_TRUE(opened.TakeWhenDeletesAnswered(*daemon).empty());  // 2 is unanswered still
  ASSERT_TRUE(daemon->TakeDeleteAnswer(2));
  EXPECT_EQ(opened.TakeWhenDeletesAnswered(*daemon).size(), 2u);
  EXPECT_EQ(Ids(*daemon), (std::vector<uint32_t>{7, 8}));
}

// A group added while the file's groups wait keeps its id; the loaded group
// of that id takes the next free one.
TEST(ReplacingGroups, AnIdTakenMeanwhileIsReplaced) {
  KRTRef<KRTDaemon> daemon = NewDaemon();
  AddGroups(*daemon, {1});
  ReplacingGroups opened;
  opened.Wait({NewGroup(1), NewGroup(2)}, RemoveAllGroupsStopped(*daemon));
  AddGroups(*daemon, {2});
  ASSERT_TRUE(daemon->TakeDeleteAnswer(1));
  EXPECT_EQ(opened.TakeWhenDeletesAnswered(*daemon).size(), 2u);
  EXPECT_EQ(Ids(*daemon), (std::vector<uint32_t>{2, 1, 3}));
}

}  // namespace
}  // namespace replacing_groups_test
