// The row menu's entries and the Overview page's row walk.
#include <gtest/gtest.h>

#include "panel/OverviewRows.h"
#include "panel/RowMenu.h"

namespace {

// Lists every entry's id in menu order; a separator shows as 0.
std::vector<int> Ids(const std::vector<RowMenuEntry>& menu) {
  std::vector<int> ids;
  for (const RowMenuEntry& e : menu) ids.push_back(e.id);
  return ids;
}

// Keeps only entries that are enabled and are not separators.
std::vector<int> EnabledIds(const std::vector<RowMenuEntry>& menu) {
  std::vector<int> ids;
  for (const RowMenuEntry& e : menu)
    if (e.enabled && e.id) ids.push_back(e.id);
  return ids;
}

TEST(RowMenu, FollowsTheRunningState) {
  RowMenuInputs in;
  in.servicePage = true;
  in.mayChangeGroups = true;
  in.row = 2;
  // Per-row ids are a base plus the row, so row 2 gives 21302 and 21602. Running swaps the third
  // entry for 21204.
  EXPECT_EQ(Ids(BuildRowMenu(in)), (std::vector<int>{21201, 21202, 21203, 21205, 0, 21302, 21602}));
  in.running = true;
  std::vector<RowMenuEntry> running = BuildRowMenu(in);
  EXPECT_EQ(Ids(running), (std::vector<int>{21201, 21202, 21204, 21205, 0, 21302, 21602}));
  EXPECT_STREQ(running[2].label, "Stop Group");
  EXPECT_EQ(EnabledIds(running), (std::vector<int>{21201, 21202, 21204, 21205, 21302, 21602}));
}

TEST(RowMenu, RolesThatMayNotChangeSeeTheChangesDisabled) {
  RowMenuInputs in;
  in.servicePage = true;
  in.mayChangeGroups = false;
  EXPECT_EQ(EnabledIds(BuildRowMenu(in)), (std::vector<int>{21300, 21600}));
}

TEST(RowMenu, OverviewAndRowsBeyondTheIdRanges) {
  RowMenuInputs in;
  in.row = 4;
  // Off a service page only the two per-row entries appear, and only the first is enabled.
  EXPECT_EQ(Ids(BuildRowMenu(in)), (std::vector<int>{21304, 21604}));
  EXPECT_EQ(EnabledIds(BuildRowMenu(in)), (std::vector<int>{21304}));
  in.servicePage = in.mayChangeGroups = true;
  in.row = 255;
  EXPECT_EQ(EnabledIds(BuildRowMenu(in)).back(), 21855);
  // Row 255 still gives 21600 + 255 = 21855. At row 300 no per-row entry is enabled.
  in.row = 300;  // 21600 would be "Statistics Summary" of row 0
  EXPECT_EQ(EnabledIds(BuildRowMenu(in)), (std::vector<int>{21201, 21202, 21203, 21205}));
}

TEST(OverviewRows, WalkSkipsServicesNotLoggedIn) {
  // 3 groups, offline with 5, 2 groups.
  std::vector<OverviewService> services = {{true, 3}, {false, 5}, {true, 2}};
  // Rows run through logged-in services only: service 0 holds rows 0-2, and service 2 holds rows
  // 3-4, so row 4 is its group 1. Pages count logged-in services from 1.
  auto hit = ResolveOverviewRow(services, 4);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->service, 2u);
  EXPECT_EQ(hit->groupIndex, 1u);
  EXPECT_EQ(hit->page, 2);
  hit = ResolveOverviewRow(services, 0);
  EXPECT_EQ(hit->service, 0u);
  EXPECT_EQ(hit->page, 1);
  // Row 5 is past the last of the five rows.
  EXPECT_FALSE(ResolveOverviewRow(services, 5));
  EXPECT_FALSE(ResolveOverviewRow(services, -1));
  EXPECT_FALSE(ResolveOverviewRow({}, 0));
}

}  // namespace
