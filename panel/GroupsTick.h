#pragma once
// What a page's tool buttons and summed statistics need of its groups on a
// tick, gathered in one pass that touches no window and formats no text: a
// service may hold tens of thousands of groups. A service of more than
// kGroupsPassedOnTheTick groups is passed over on a thread of its own
// (BackgroundPass); the selection's part, as long as it is small, on the
// tick itself, so that the buttons follow a click at once.
#include <cstddef>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "panel/GroupCommands.h"
#include "panel/SummarizedStatistics.h"

class KRTDaemon;
class KRTUnitGroup;

struct GroupsTick {
  const KRTDaemon* daemon = nullptr;  // whose groups were read: compared, never followed
  // Of every group of the service.
  bool anyRunning = false;
  bool anyStopped = false;
  // Every group's statistics, where asked for.
  StatisticsSummer all;
  // The selected rows read, in ascending order, and their groups.
  GroupRows selected;
  bool anySelectedRunning = false;
  bool anySelectedStopped = false;
  StatisticsSummer selection;
  size_t summedSelected = 0;     // selected rows that had a group
  std::string lastSelectedName;  // the name of the last of them

  // What the page sums: the selected groups, or every group while no row
  // is selected.
  const StatisticsSummer& Sum() const { return selected.empty() ? all : selection; }
};

// A service's page, under one hold of the model's lock. Every group's
// statistics are summed while no row is selected, or when `sumAll`.
GroupsTick ReadServiceGroupsTick(const KRTDaemon& daemon, GroupRows selected, bool sumAll);
// The same over the groups of a service taken out of its model beforehand,
// every group's statistics summed: the pass that runs on a thread of its own
// holds no model's lock but each group's.
GroupsTick ReadSharedGroupsTick(const KRTDaemon* daemon, const std::vector<KRTRef<KRTUnitGroup>>& groups,
                                GroupRows selected);
// The selection's part read anew, under one hold of the model's lock.
void ReadSelectedGroups(const KRTDaemon& daemon, GroupRows selected, GroupsTick* tick);
// The selection's part of `from` (its rows, flags, sum and name) into `to`.
void CopySelection(const GroupsTick& from, GroupsTick* to);
// The Overview page: adds every group of one logged-in service to the sum.
void SumServiceGroups(const KRTDaemon& daemon, StatisticsSummer* sum);
