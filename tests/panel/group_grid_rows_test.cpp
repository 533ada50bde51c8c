// The grid's rows read from the model only when asked for: what a kept row
// holds between ticks and rebuilds, which cells a refresh finds changed, and
// the rows of several services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupGridColumns.h"
#include "panel/GroupGridRows.h"
#include "support/GroupGridRowsProbe.h"

namespace group_grid_rows_test {
namespace {

KRTRef<KRTDaemon> NewService(int groups) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 0, 0, ""));
  daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
  for (uint32_t id = 1; id <= uint32_t(groups); ++id) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1A0000u + (id << 8) + 1));
    auto* group = new KRTUnitGroup(id, "alice", 3, mac.get(), ip.get());
    group->SetName("Group " + std::to_string(id));
    daemon->AddUnitGroup(group);
  }
  return daemon;
}

GridService All(const KRTRef<KRTDaemon>& daemon, const char* address = "10.0.0.1") {
  return GridService{daemon, address, daemon->GetUnitGroupCount()};
}

std::string Text(GroupGridRows& rows, size_t row, int column) { return rows.Row(row).view.texts[size_t(column)]; }

size_t ReadRowCount(const GroupGridRows& rows) { return GroupGridRowsProbe::ReadRowCount(rows); }

// Name, service address and interface are read once, when a row is first asked for after a
// rebuild, and held until the next Update with true; the runtime cell instead follows every Update
// with false.
TEST(GroupGridRows, SettingsWaitForARebuildWhileLiveColumnsFollowEachTick) {
  KRTRef<KRTDaemon> daemon = NewService(2);
  GroupGridRows rows;
  // The second argument true rebuilds the rows: RowCount gives one per group at once, but no row
  // is read from the model yet.
  rows.Update({All(daemon)}, true);
  ASSERT_EQ(rows.RowCount(), 2u);
  EXPECT_EQ(ReadRowCount(rows), 0u) << "nothing is read before it is asked for";
  EXPECT_EQ(Text(rows, 1, kColName), "Group 2");
  EXPECT_EQ(Text(rows, 1, kColDaemon), "10.0.0.1");
  EXPECT_EQ(Text(rows, 1, kColInterface), "Test LAN (eth1)");
  // Three cells of the same row were asked for and the count is 1, so a row is read as a whole,
  // once, and its later cells come from what was kept.
  EXPECT_EQ(ReadRowCount(rows), 1u);

  KRTUnitGroup* group = daemon->GetUnitGroup(1);
  group->SetName("Renamed");
  // The elapsed time is in microseconds: 3,600,000,000 µs is 3,600 s, which the runtime cell shows
  // as "01:00:00".
  group->GetStats()->SetElapsed(3600000000ull);
  EXPECT_EQ(Text(rows, 1, kColRuntime), "00:00:00") << "kept until the next tick";
  rows.Update({All(daemon)}, false);
  EXPECT_EQ(Text(rows, 1, kColRuntime), "01:00:00");
  EXPECT_EQ(Text(rows, 1, kColName), "Group 2") << "kept until the next rebuild";
  rows.Update({All(daemon)}, true);
  EXPECT_EQ(Text(rows, 1, kColName), "Renamed");
}

// Cells as a failure names them: each by its row and its column's label.
std::vector<std::string> Named(const std::vector<GridCell>& cells) {
  std::vector<std::string> names;
  for (const GridCell& cell : cells)
    names.push_back("row " + std::to_string(cell.row) + " " + GetGroupColumnLabel(unsigned(cell.column)));
  return names;
}

// Refresh(first, last) takes an inclusive range of rows and returns the cells whose shown text
// differs from what that row last showed, in row order.
TEST(GroupGridRows, ARefreshNamesTheCellsThatChanged) {
  KRTRef<KRTDaemon> daemon = NewService(3);
  GroupGridRows rows;
  rows.Update({All(daemon)}, true);
  std::vector<GridCell> all;
  // Rows 0 and 1 with every column in index order; row 2 lies outside the refreshed range and
  // stays unread.
  for (size_t row = 0; row < 2; ++row)
    for (int column = 0; column < kGroupColumnCount; ++column) all.push_back({row, column});
  EXPECT_EQ(Named(rows.Refresh(0, 1)), Named(all)) << "rows never read show all their cells";

  rows.Update({All(daemon)}, false);
  EXPECT_TRUE(rows.Refresh(0, 1).empty());
  // 61,000,000 µs changes row 0's runtime. Row 1 gets a new running flag and a new name, but only
  // the running flag counts before a rebuild.
  daemon->GetUnitGroup(0)->GetStats()->SetElapsed(61000000);
  daemon->GetUnitGroup(1)->SetRunning(true);
  daemon->GetUnitGroup(1)->SetName("Renamed");
  rows.Update({All(daemon)}, false);
  // The running flag changes two cells, status and date; the rename stays out of the list because
  // the name waits for a rebuild.
  EXPECT_EQ(Named(rows.Refresh(0, 1)), Named({{0, kColRuntime}, {1, kColStatus}, {1, kColDate}}));
  EXPECT_TRUE(rows.Row(1).view.running);
  // After the rebuild, row 1's name catches up with the rename. Row 2 is read for the first time
  // and reports its cells, while unchanged row 0 reports none.
  rows.Update({All(daemon)}, true);
  EXPECT_EQ(Named(rows.Refresh(0, 2)), Named({{1, kColName},
                                              {2, kColDaemon},
                                              {2, kColStatus},
                                              {2, kColId},
                                              {2, kColName},
                                              {2, kColOwner},
                                              {2, kColMode},
                                              {2, kColUnits},
                                              {2, kColInterface},
                                              {2, kColMacCache},
                                              {2, kColNetworkProtocol},
                                              {2, kColFirstAddress},
                                              {2, kColGateway},
                                              {2, kColDSCP},
                                              {2, kColTimeout},
                                              {2, kColProtocolParameters},
                                              {2, kColVLAN},
                                              {2, kColFailure},
                                              {2, kColDate},
                                              {2, kColRuntime}}));
  // A range that starts past RowCount returns nothing rather than failing.
  EXPECT_TRUE(rows.Refresh(5, 9).empty()) << "past the last row";
}

// A group removed from the model between rebuilds leaves its row as it was last read, with no
// reported changes, until the next rebuild drops the row and forgets every read row.
TEST(GroupGridRows, RowsPastTheGroupsStayUntilTheRebuild) {
  KRTRef<KRTDaemon> daemon = NewService(2);
  GroupGridRows rows;
  rows.Update({All(daemon)}, true);
  rows.Refresh(0, 1);
  daemon->RemoveUnitGroupAt(1);
  rows.Update({All(daemon)}, false);
  ASSERT_EQ(rows.RowCount(), 2u);
  EXPECT_EQ(Text(rows, 1, kColName), "Group 2");
  EXPECT_TRUE(rows.Row(1).hasGroup) << "its ball stays";
  EXPECT_TRUE(rows.Refresh(0, 1).empty());
  rows.Update({All(daemon)}, true);
  EXPECT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(ReadRowCount(rows), 0u) << "read again when next asked for";
}

// The services' rows are laid end to end in the order given, and a service without groups adds
// none. Ids are shown per service, so each service starts again at "#1".
TEST(GroupGridRows, TheRowsOfSeveralServicesFollowOneAnother) {
  KRTRef<KRTDaemon> first = NewService(2), empty = NewService(0), third = NewService(3);
  GroupGridRows rows;
  rows.Update({All(first, "10.0.0.1"), All(empty, "10.0.0.2"), All(third, "10.0.0.3")}, true);
  ASSERT_EQ(rows.RowCount(), 5u);
  const std::pair<const char*, const char*> expected[] = {
      {"10.0.0.1", "#1"}, {"10.0.0.1", "#2"}, {"10.0.0.3", "#1"}, {"10.0.0.3", "#2"}, {"10.0.0.3", "#3"}};
  for (size_t row = 0; row < 5; ++row) {
    EXPECT_EQ(Text(rows, row, kColDaemon), expected[row].first) << row;
    EXPECT_EQ(Text(rows, row, kColId), expected[row].second) << row;
  }
}

// Groups = 2 × kMaxKeptRows + 10, refreshed ten rows at a time. Every row is read exactly once,
// yet no more than kMaxKeptRows stay kept, so earlier rows are let go as later ones are read.
TEST(GroupGridRows, ScrollingThroughEveryRowKeepsABoundedFew) {
  const size_t groups = GroupGridRows::kMaxKeptRows * 2 + 10;
  KRTRef<KRTDaemon> daemon = NewService(int(groups));
  GroupGridRows rows;
  rows.Update({All(daemon)}, true);
  const uint64_t before = GroupGridRowsProbe::FirstReads(rows);
  for (size_t row = 0; row < groups; row += 10) rows.Refresh(row, row + 9);
  EXPECT_EQ(GroupGridRowsProbe::FirstReads(rows) - before, groups) << "each row read once";
  EXPECT_LE(ReadRowCount(rows), GroupGridRows::kMaxKeptRows);
  // The last row's name is "Group <groups>" because ids start at 1.
  EXPECT_EQ(Text(rows, groups - 1, kColName), "Group " + std::to_string(groups));
}

}  // namespace
}  // namespace group_grid_rows_test
