// The groups a grid's rows stand for and the widest text of each column over
// all of them: a group is read when it comes (or asked to be read again),
// forgotten when it goes, and a look at a service of thousands reads none of
// the groups it knew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupColumnExtents.h"
#include "panel/GroupGridRows.h"

namespace group_column_extents_test {
namespace {

KRTUnitGroup* AddGroup(KRTDaemon& daemon, uint32_t id, const std::string& name) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1A0000u + (id << 8) + 1));
  auto* group = new KRTUnitGroup(id, "alice", 3, mac.get(), ip.get());
  group->SetName(name);
  daemon.AddUnitGroup(group);
  return group;
}

KRTRef<KRTDaemon> NewService(int groups) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 0, 0, ""));
  daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
  for (uint32_t id = 1; id <= uint32_t(groups); ++id) AddGroup(*daemon, id, "Group " + std::to_string(id));
  return daemon;
}

GridService All(const KRTRef<KRTDaemon>& daemon, const char* address = "10.0.0.1") {
  return GridService{daemon, address, daemon->GetUnitGroupCount()};
}

// A text's width is its length; every measure is counted.
struct Counting {
  size_t calls = 0;
  GroupColumnExtents::Measure Measure() {
    return [this](const std::string& text) {
      ++calls;
      return int(text.size());
    };
  }
};

TEST(GroupColumnExtents, TheWidestTextOfEveryGroupFollowsTheGroupsThatComeAndGo) {
  KRTRef<KRTDaemon> daemon = NewService(3);
  GroupColumnExtents extents;
  Counting measure;
  extents.Walk({All(daemon)}, false, measure.Measure());
  EXPECT_EQ(extents.GroupCount(), 3u);
  EXPECT_EQ(extents.Widest(kColName), 7);  // "Group 1"
  EXPECT_EQ(extents.Widest(kColDaemon), 8);
  EXPECT_EQ(extents.Widest(kColInterface), int(std::string("Test LAN (eth1)").size()));
  EXPECT_EQ(extents.Widest(kColStatus), 0) << "a ball, not a text";

  // A long name comes with a group and goes with it; the others are not read.
  AddGroup(*daemon, 4, std::string(40, 'W'));
  const size_t before = measure.calls;
  extents.Walk({All(daemon)}, false, measure.Measure());
  EXPECT_EQ(extents.Widest(kColName), 40);
  EXPECT_EQ(measure.calls - before, size_t(kGroupColumnCount - 1)) << "the new group's texts only";
  daemon->RemoveUnitGroupAt(3);
  extents.Walk({All(daemon)}, false, measure.Measure());
  EXPECT_EQ(extents.Widest(kColName), 7);

  // A group renamed is read again when asked for, or when every group of a
  // small service is.
  KRTUnitGroup* second = daemon->GetUnitGroup(1);
  second->SetName(std::string(20, 'x'));
  extents.Walk({All(daemon)}, false, measure.Measure());
  EXPECT_EQ(extents.Widest(kColName), 7) << "not read again unasked";
  extents.Remeasure(second);
  extents.Walk({All(daemon)}, false, measure.Measure());
  EXPECT_EQ(extents.Widest(kColName), 20);
  daemon->GetUnitGroup(0)->SetName(std::string(30, 'y'));
  extents.Walk({All(daemon)}, true, measure.Measure());
  EXPECT_EQ(extents.Widest(kColName), 30);
}

TEST(GroupColumnExtents, AServiceOfThousandsIsReadOnlyForItsNewGroups) {
  const int count = int(GroupColumnExtents::kAllRemeasured) + 100;
  KRTRef<KRTDaemon> daemon = NewService(count);
  GroupColumnExtents extents;
  Counting measure;
  extents.Walk({All(daemon)}, true, measure.Measure());
  const size_t first = measure.calls;
  EXPECT_EQ(first, size_t(count) * (kGroupColumnCount - 1));
  extents.Walk({All(daemon)}, true, measure.Measure());
  EXPECT_EQ(measure.calls, first) << "a look at a large service reads none of the groups it knew";
  EXPECT_FALSE(extents.Unmeasured());
}

TEST(GroupColumnExtents, AFirstLookAtTensOfThousandsReadsThemOverSeveralLooks) {
  const size_t count = GroupColumnExtents::kMeasuredAtFirstLook + 10;
  KRTRef<KRTDaemon> daemon = NewService(int(count));
  daemon->GetUnitGroup(count - 1)->SetName(std::string(50, 'z'));
  GroupColumnExtents extents;
  Counting measure;
  extents.Walk({All(daemon)}, false, measure.Measure());
  EXPECT_EQ(measure.calls, GroupColumnExtents::kMeasuredAtFirstLook * (kGroupColumnCount - 1));
  EXPECT_TRUE(extents.Unmeasured());
  EXPECT_EQ(extents.GroupCount(), count) << "every row has its group";
  extents.Walk({All(daemon)}, false, measure.Measure());
  EXPECT_FALSE(extents.Unmeasured());
  EXPECT_EQ(extents.Widest(kColName), 50);
}

TEST(GroupColumnExtents, RowsOfSeveralServicesAndTheGroupsAtThem) {
  KRTRef<KRTDaemon> first = NewService(2), empty = NewService(0), third = NewService(3);
  GroupColumnExtents extents;
  Counting measure;
  extents.Walk({All(first, "10.0.0.1"), All(empty, "10.0.0.2"), All(third, "10.0.0.3")}, false, measure.Measure());
  ASSERT_EQ(extents.GroupCount(), 5u);
  const std::optional<GroupColumnExtents::Mark> mark = extents.MarkAt(3);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->group, third->GetUnitGroup(1));
  EXPECT_EQ(extents.RowOf(*mark), std::optional<size_t>(3));
  EXPECT_EQ(extents.MarkAt(5), std::nullopt);
  KRTRef<KRTDaemon> elsewhere = NewService(1);
  EXPECT_EQ(extents.RowOf({elsewhere->GetUnitGroup(0), 1}), std::nullopt);

  // The first service's first group goes: the third's groups move up a row.
  first->RemoveUnitGroupAt(0);
  extents.Walk({All(first, "10.0.0.1"), All(empty, "10.0.0.2"), All(third, "10.0.0.3")}, false, measure.Measure());
  EXPECT_EQ(extents.RowOf(*mark), std::optional<size_t>(2));
  // A group of another id at a known address is another group.
  EXPECT_EQ(extents.RowOf({mark->group, mark->id + 1}), std::nullopt);
}

}  // namespace
}  // namespace group_column_extents_test
