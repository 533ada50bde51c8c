/*
 * Holds the loaded groups and the ids of the deletes they wait for. An index counts how many of
 * those deletes at the front are known answered. Wait records, TakeWhenDeletesAnswered advances
 * the index and places the groups, and Notice reports from the same state.
 */
#include "panel/ReplacingGroups.h"

#include <utility>

#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"

void ReplacingGroups::Wait(std::vector<KRTRef<KRTUnitGroup>> loaded, const GroupCommands& removed) {
  groups = std::move(loaded);
  // Only the deletes already known answered are dropped, so unanswered ones from an earlier file
  // are still waited for.
  deletes.erase(deletes.begin(), deletes.begin() + std::ptrdiff_t(answered));
  answered = 0;
  for (const GroupCommand& command : removed) {
    // Only delete commands are recorded, by the removed group's id.
    if (command.type == kKRTMsgDeleteUnitGroup) deletes.push_back(command.group->GetId());
  }
}

GroupCommands ReplacingGroups::TakeWhenDeletesAnswered(KRTDaemon& daemon) {
  // With nothing waiting, returns at once without taking the lock.
  if (groups.empty()) return {};
  KRTLock hold(&daemon);
  // A service answers in the order it was asked: each id is looked at until
  // its answer has come, once after.
  while (answered < deletes.size() && !daemon.AwaitsDeleteAnswer(deletes[answered])) ++answered;
  if (answered < deletes.size()) return {};
  deletes.clear();
  answered = 0;
  std::vector<KRTRef<KRTUnitGroup>> placed;
  // The swap empties `groups` first, so IsWaiting is false once the groups are appended.
  placed.swap(groups);
  return AppendLoadedGroups(daemon, placed);
}

bool ReplacingGroups::DeletesAnswered(const KRTDaemon& daemon) const {
  KRTLock hold(&daemon);
  // Checks from `answered` on without advancing it, as the method is const.
  for (size_t i = answered; i < deletes.size(); ++i) {
    if (daemon.AwaitsDeleteAnswer(deletes[i])) return false;
  }
  return true;
}

std::string ReplacingGroups::Notice() const {
  if (groups.empty()) return std::string();
  // The waiting count comes from the last TakeWhenDeletesAnswered look. With 3 unanswered deletes
  // and 5 groups, the notice reads "3 unit groups" and "the 5 opened take their place".
  const size_t waiting = deletes.size() - answered;
  const std::string deleted = waiting == 1 ? "1 unit group" : std::to_string(waiting) + " unit groups";
  const std::string opened =
      groups.size() == 1 ? "the one opened takes its" : "the " + std::to_string(groups.size()) + " opened take their";
  return "Waiting for the service to delete " + deleted + "; then " + opened + " place.";
}
