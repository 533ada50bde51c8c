#pragma once
// What the group commands of a service's page queue, and in which order, as
// plain functions over the service model: the page's handlers gather the
// selection, call one of these and queue the result.
//
// Locks: the functions that read or change the model hold the model's lock
// for their whole pass and never touch a connection; the commands they
// return are queued afterwards (QueueGroupCommands), so a connection's lock
// is never taken while the model's is held.
#include <cstdint>
#include <vector>

#include "model/KRTRef.h"

class KRTCommandQueue;
class KRTDaemon;
class KRTUnitGroup;

struct GroupCommand {
  int32_t type;  // a message type of the link (kKRTMsg...)
  KRTRef<KRTUnitGroup> group;
};
using GroupCommands = std::vector<GroupCommand>;

// Selected grid rows, which on a service's page are indices into the
// group list; rows without a group are skipped by every function.
using GroupRows = std::vector<int>;

// Start the selected groups that are not running (rows ascending), or all
// of them (list order).
GroupCommands StartGroupCommands(const KRTDaemon& daemon, GroupRows rows);
GroupCommands StartAllGroupCommands(const KRTDaemon& daemon);
// Stop the selected running groups (rows descending), or all running groups
// (list order).
GroupCommands StopGroupCommands(const KRTDaemon& daemon, GroupRows rows);
GroupCommands StopAllGroupCommands(const KRTDaemon& daemon);
// Reset the statistics of the selected groups (rows ascending), or of all.
GroupCommands ResetStatisticsCommands(const KRTDaemon& daemon, GroupRows rows);
GroupCommands ResetAllStatisticsCommands(const KRTDaemon& daemon);
// A new group: its record, then a statistics request.
GroupCommands AddGroupCommands(KRTUnitGroup* group);

// Takes the selected groups (rows descending) out of the model and returns
// their delete commands; the rows-dirty flag is set when one went.
GroupCommands DeleteGroups(KRTDaemon& daemon, GroupRows rows);
// Empties the model's group list and returns a delete per group, in list
// order; the rows-dirty flag is set.
GroupCommands DeleteAllGroups(KRTDaemon& daemon);
// Opening a file replaces every group in two steps. First: removes every
// group and returns, for each in list order, its stop (when running) and
// its delete. The rows-dirty flag is set.
GroupCommands RemoveAllGroupsStopped(KRTDaemon& daemon);
// Then, once the service has answered those deletes (ReplacingGroups):
// appends the loaded groups and returns a record per group, in order. A
// group whose id is taken (by a group of the model, or a deleted group whose
// delete the service has not answered) takes the next free one.
GroupCommands AppendLoadedGroups(KRTDaemon& daemon, const std::vector<KRTRef<KRTUnitGroup>>& loaded);
// The model's side of both Add and the open: appends the groups in order,
// each with a reference of the list's own, and sets the rows-dirty flag.
void AppendUnitGroups(KRTDaemon& daemon, const std::vector<KRTRef<KRTUnitGroup>>& groups);

// The groups the commands carry, once each, in order of appearance.
std::vector<KRTUnitGroup*> CommandGroups(const GroupCommands& commands);

// Appends the commands to the connection's FIFO in order. The caller holds
// no model lock.
void QueueGroupCommands(KRTCommandQueue& connection, const GroupCommands& commands);
// What a reset does to the model at once: the three statistics sets of each
// group (address resolution, NTP, PTP) start again.
void ResetGroupStatistics(const GroupCommands& commands);
