#pragma once
// What a page's tool buttons and summed statistics need of its groups on a
// tick, gathered under one hold of each service model's lock in one pass
// over its groups that touches no window and formats no text: a service may
// hold tens of thousands of groups.
#include <cstddef>
#include <string>

#include "panel/GroupCommands.h"
#include "panel/SummarizedStatistics.h"

class KRTDaemon;

struct GroupsTick {
  // Of every group of the service.
  bool anyRunning = false;
  bool anyStopped = false;
  // Of the groups of the selected rows.
  bool anySelectedRunning = false;
  bool anySelectedStopped = false;
  // The statistics of the selected rows' groups, or of every group while no
  // row is selected.
  StatisticsSummer sum;
  size_t summedSelected = 0;     // selected rows that had a group
  std::string lastSelectedName;  // the name of the last of them
};

// A service's page; `selected` are the selected rows in ascending order.
GroupsTick ReadServiceGroupsTick(const KRTDaemon& daemon, const GroupRows& selected);
// The Overview page: adds every group of one logged-in service to the sum.
void SumServiceGroups(const KRTDaemon& daemon, StatisticsSummer* sum);
