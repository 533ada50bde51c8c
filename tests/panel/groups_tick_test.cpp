// The pass over a service's groups on a tick: the running and stopped flags
// of all and of the selected groups, and the statistics sum of the
// selection or of every group; the same over groups taken out of the model,
// and the selection's part read anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupFileActions.h"
#include "panel/GroupsTick.h"

namespace groups_tick_test {
namespace {

// Groups 1.. with NTP requests sent 1, 10, 100, ... and the running flags
// given.
KRTRef<KRTDaemon> NewService(const std::vector<bool>& running) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 0, 0, ""));
  uint64_t requests = 1;
  for (uint32_t id = 1; id <= uint32_t(running.size()); ++id, requests *= 10) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1A0000u + (id << 8) + 1));
    auto* group = new KRTUnitGroup(id, "alice", 3, mac.get(), ip.get());
    group->SetName("Group " + std::to_string(id));
    group->SetRunning(running[id - 1]);
    group->GetNTPStats()->SetRequestsSent(requests);
    daemon->AddUnitGroup(group);
  }
  return daemon;
}

uint64_t Requests(const StatisticsSummer& sum) { return sum.NTP().GetRequestsSent(); }

struct Case {
  const char* what;
  std::vector<bool> running;
  GroupRows selected;
  bool anyRunning, anyStopped, anySelectedRunning, anySelectedStopped;
  uint64_t summed;  // NTP requests of what the page sums
  size_t summedSelected;
  std::string lastName;
};

const Case kCases[] = {
    {"no groups", {}, {}, false, false, false, false, 0, 0, ""},
    {"every group while none is selected", {true, false, true}, {}, true, true, false, false, 111, 0, ""},
    {"all running", {true, true}, {}, true, false, false, false, 11, 0, ""},
    {"the selection, and the flags of all",
     {false, true, false, false},
     {0, 2},
     true,
     true,
     false,
     true,
     101,
     2,
     "Group 3"},
    {"rows without a group are skipped", {true}, {0, 5, -1}, true, false, true, false, 1, 1, "Group 1"},
    {"a selection of gone rows alone", {false}, {3}, false, true, false, false, 0, 0, ""},
};

void ExpectCase(const Case& c, const GroupsTick& tick) {
  EXPECT_EQ(tick.anyRunning, c.anyRunning);
  EXPECT_EQ(tick.anyStopped, c.anyStopped);
  EXPECT_EQ(tick.anySelectedRunning, c.anySelectedRunning);
  EXPECT_EQ(tick.anySelectedStopped, c.anySelectedStopped);
  EXPECT_EQ(Requests(tick.Sum()), c.summed);
  EXPECT_EQ(tick.summedSelected, c.summedSelected);
  EXPECT_EQ(tick.lastSelectedName, c.lastName);
}

TEST(GroupsTick, OnTheTickUnderTheModelsLock) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    KRTRef<KRTDaemon> daemon = NewService(c.running);
    const GroupsTick tick = ReadServiceGroupsTick(*daemon, c.selected, false);
    EXPECT_EQ(tick.daemon, daemon.get());
    ExpectCase(c, tick);
  }
}

// The pass of a thread of its own sums every group whatever is selected,
// so that a selection dropped meanwhile finds the sum it needs.
TEST(GroupsTick, OverGroupsTakenOutOfTheModel) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    KRTRef<KRTDaemon> daemon = NewService(c.running);
    const GroupsTick tick = ReadSharedGroupsTick(daemon.get(), ShareUnitGroups(*daemon), c.selected);
    ExpectCase(c, tick);
    uint64_t all = 0;
    for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i)
      all += daemon->GetUnitGroup(i)->GetNTPStats()->GetRequestsSent();
    EXPECT_EQ(Requests(tick.all), all);
  }
}

TEST(GroupsTick, TheSelectionReadAnewKeepsTheRest) {
  KRTRef<KRTDaemon> daemon = NewService({true, false, false});
  GroupsTick tick = ReadSharedGroupsTick(daemon.get(), ShareUnitGroups(*daemon), {0});
  ReadSelectedGroups(*daemon, {1, 2}, &tick);
  EXPECT_EQ(tick.selected, (GroupRows{1, 2}));
  EXPECT_FALSE(tick.anySelectedRunning);
  EXPECT_TRUE(tick.anySelectedStopped);
  EXPECT_EQ(Requests(tick.Sum()), 110u);
  EXPECT_EQ(tick.lastSelectedName, "Group 3");
  EXPECT_TRUE(tick.anyRunning && tick.anyStopped);
  ReadSelectedGroups(*daemon, {}, &tick);
  EXPECT_EQ(Requests(tick.Sum()), 111u) << "every group again";
}

TEST(GroupsTick, TheOverviewSumsEveryGroupOfEveryService) {
  KRTRef<KRTDaemon> first = NewService({true, false}), second = NewService({false, false, true});
  StatisticsSummer sum;
  SumServiceGroups(*first, &sum);
  SumServiceGroups(*second, &sum);
  EXPECT_EQ(Requests(sum), 11u + 111u);
}

}  // namespace
}  // namespace groups_tick_test
