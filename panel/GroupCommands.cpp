/*
 * Turns a selection of grid rows, or the whole group list, into typed commands that each carry a
 * shared reference to their group, so they can be queued after the model's lock is released. The
 * row builders sort the rows and drop duplicates, then keep only the groups whose running state
 * suits the command. The delete builders also take the groups out of the model, report each delete
 * they ask for, and flag the rows dirty. CommandGroups, QueueGroupCommands and
 * ResetGroupStatistics then consume a built list.
 */
#include "panel/GroupCommands.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "link/FrameHeader.h"
#include "model/GroupIds.h"
#include "model/KRTCommandQueue.h"
#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"

namespace {

enum class Order { kAscending, kDescending };

// Sorting then std::unique drops repeated rows, so {3,1,3} becomes {1,3}, or {3,1} when
// descending.
GroupRows SortedUnique(GroupRows rows, Order order) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (order == Order::kDescending) std::reverse(rows.begin(), rows.end());
  return rows;
}

using GroupFilter = std::function<bool(const KRTUnitGroup&)>;

// Any serves resets and deletes; Stopped keeps only the groups a start changes, Running only those
// a stop changes.
bool Any(const KRTUnitGroup&) { return true; }
bool Running(const KRTUnitGroup& group) { return group.IsRunning(); }
bool Stopped(const KRTUnitGroup& group) { return !group.IsRunning(); }

// One command per selected group that passes the filter. The model's lock
// holds the list still for the pass; each group's flag is read under its own.
GroupCommands ForRows(const KRTDaemon& daemon, GroupRows rows, Order order, int32_t type, const GroupFilter& pass) {
  GroupCommands commands;
  // DeleteGroups calls this while it already holds the model's lock, so this KRTLock nests inside
  // the caller's.
  KRTLock hold(&daemon);
  for (int row : SortedUnique(std::move(rows), order)) {
    // A negative row is turned away before the cast, where size_t would wrap it to a huge index.
    KRTUnitGroup* group = row < 0 ? nullptr : daemon.GetUnitGroup(size_t(row));
    if (group && pass(*group)) commands.push_back({type, KRTRef<KRTUnitGroup>::Share(group)});
  }
  return commands;
}

// One command per group of the list that passes the filter, in list order.
GroupCommands ForAll(const KRTDaemon& daemon, int32_t type, const GroupFilter& pass) {
  GroupCommands commands;
  KRTLock hold(&daemon);
  for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i) {
    KRTUnitGroup* group = daemon.GetUnitGroup(i);
    // Unlike ForRows there is no null check: every index below the count is taken to hold a group.
    if (pass(*group)) commands.push_back({type, KRTRef<KRTUnitGroup>::Share(group)});
  }
  return commands;
}

// The list index of `group`, found by identity: the list may have moved
// since the rows were read.
bool IndexOf(const KRTDaemon& daemon, const KRTUnitGroup* group, size_t* index) {
  // This is a linear scan for each group, so deleting k of n groups costs about k·n comparisons.
  for (size_t i = 0, n = daemon.GetUnitGroupCount(); i < n; ++i) {
    if (daemon.GetUnitGroup(i) == group) {
      *index = i;
      return true;
    }
  }
  return false;
}

// The model hears of each delete it is to ask, so that the service's
// answers about the id until it answers the delete stay with the group that
// went (KRTDaemon::NoteDeleteAsked).
void NoteDeletesAsked(KRTDaemon& daemon, const GroupCommands& commands) {
  // Called after the removals and still under the caller's lock; only the delete commands are
  // reported.
  for (const GroupCommand& command : commands) {
    if (command.type == kKRTMsgDeleteUnitGroup) daemon.NoteDeleteAsked(command.group->GetId());
  }
}

}  // namespace

GroupCommands StartGroupCommands(const KRTDaemon& daemon, GroupRows rows) {
  return ForRows(daemon, std::move(rows), Order::kAscending, kKRTMsgStartUnitGroup, Stopped);
}

GroupCommands StartAllGroupCommands(const KRTDaemon& daemon) {
  return ForAll(daemon, kKRTMsgStartUnitGroup, Stopped);
}

GroupCommands StopGroupCommands(const KRTDaemon& daemon, GroupRows rows) {
  return ForRows(daemon, std::move(rows), Order::kDescending, kKRTMsgStopUnitGroup, Running);
}

GroupCommands StopAllGroupCommands(const KRTDaemon& daemon) { return ForAll(daemon, kKRTMsgStopUnitGroup, Running); }

GroupCommands ResetStatisticsCommands(const KRTDaemon& daemon, GroupRows rows) {
  return ForRows(daemon, std::move(rows), Order::kAscending, kKRTMsgResetStatistics, Any);
}

GroupCommands ResetAllStatisticsCommands(const KRTDaemon& daemon) {
  return ForAll(daemon, kKRTMsgResetStatistics, Any);
}

GroupCommands AddGroupCommands(KRTUnitGroup* group) {
  // Both commands share the same group, and the record goes first in the FIFO the caller queues
  // into.
  return {{kKRTMsgUnitGroup, KRTRef<KRTUnitGroup>::Share(group)},
          {kKRTMsgRequestStatistics, KRTRef<KRTUnitGroup>::Share(group)}};
}

GroupCommands DeleteGroups(KRTDaemon& daemon, GroupRows rows) {
  KRTLock hold(&daemon);
  // Highest row first: each removal leaves the lower rows where they were.
  GroupCommands commands = ForRows(daemon, std::move(rows), Order::kDescending, kKRTMsgDeleteUnitGroup, Any);
  for (const GroupCommand& command : commands) {
    size_t index;
    // Each earlier removal shifts the indices above it, so every group is found again by identity
    // before it is removed.
    if (IndexOf(daemon, command.group.get(), &index)) daemon.RemoveUnitGroupAt(index);
  }
  NoteDeletesAsked(daemon, commands);
  // Only a removal flags the rows, so an empty or all-invalid selection leaves the grid's rows as
  // they are.
  if (!commands.empty()) daemon.SetRowsDirty(1);
  return commands;
}

GroupCommands DeleteAllGroups(KRTDaemon& daemon) {
  KRTLock hold(&daemon);
  GroupCommands commands = ForAll(daemon, kKRTMsgDeleteUnitGroup, Any);
  // The commands were built first, so their shared references keep each group alive after the list
  // drops it.
  daemon.ClearUnitGroups();
  NoteDeletesAsked(daemon, commands);
  daemon.SetRowsDirty(1);
  return commands;
}

GroupCommands RemoveAllGroupsStopped(KRTDaemon& daemon) {
  GroupCommands commands;
  KRTLock hold(&daemon);
  for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i) {
    auto group = KRTRef<KRTUnitGroup>::Share(daemon.GetUnitGroup(i));
    // A running group gets its stop just ahead of its delete; a stopped one gets only the delete.
    if (group->IsRunning()) commands.push_back({kKRTMsgStopUnitGroup, group});
    commands.push_back({kKRTMsgDeleteUnitGroup, group});
  }
  daemon.ClearUnitGroups();
  NoteDeletesAsked(daemon, commands);
  daemon.SetRowsDirty(1);
  return commands;
}

GroupCommands AppendLoadedGroups(KRTDaemon& daemon, const std::vector<KRTRef<KRTUnitGroup>>& loaded) {
  KRTLock hold(&daemon);
  // Ids are made unique before the append, so no loaded group enters the list with an id that is
  // already taken.
  ReplaceDuplicateGroupIds(loaded, TakenGroupIds(daemon));
  AppendUnitGroups(daemon, loaded);
  GroupCommands commands;
  for (const KRTRef<KRTUnitGroup>& group : loaded) commands.push_back({kKRTMsgUnitGroup, group});
  return commands;
}

void AppendUnitGroups(KRTDaemon& daemon, const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  KRTLock hold(&daemon);
  for (const KRTRef<KRTUnitGroup>& group : groups) {
    group->AddRef();  // the list's own reference
    daemon.AddUnitGroup(group.get());
  }
  // The flag is set even when `groups` is empty.
  daemon.SetRowsDirty(1);
}

std::vector<KRTUnitGroup*> CommandGroups(const GroupCommands& commands) {
  std::vector<KRTUnitGroup*> groups;
  std::unordered_set<const KRTUnitGroup*> seen;
  for (const GroupCommand& command : commands) {
    // insert reports false for a group already seen, so a stop and a delete of the same group
    // yield it once.
    if (seen.insert(command.group.get()).second) groups.push_back(command.group.get());
  }
  return groups;
}

void QueueGroupCommands(KRTCommandQueue& connection, const GroupCommands& commands) {
  // Only the raw pointer is passed; the command list keeps its reference for the whole call.
  for (const GroupCommand& command : commands) connection.QueueCommand(command.type, command.group.get());
}

void ResetGroupStatistics(const GroupCommands& commands) {
  // Going through CommandGroups means a group named by several commands is reset only once.
  for (KRTUnitGroup* group : CommandGroups(commands)) {
    for (KRTStats* stats : group->GetAllStats()) stats->Reset();
  }
}
