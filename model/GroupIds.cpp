#include "model/GroupIds.h"

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"

GroupIdAllocator::GroupIdAllocator(const std::unordered_set<uint32_t>& taken) {
  for (uint32_t id : taken) Take(id);
}

void GroupIdAllocator::Take(uint32_t id) { next.emplace(id, id + 1); }

uint32_t GroupIdAllocator::TakeNextFree(uint32_t start) {
  // All 2^32 ids taken cannot happen: a service holds far fewer groups.
  std::vector<uint32_t> path;
  uint32_t id = start;
  for (auto it = next.find(id); it != next.end(); it = next.find(id)) {
    path.push_back(id);
    id = it->second;
  }
  for (uint32_t passed : path) next[passed] = id + 1;  // later asks jump straight past
  Take(id);
  return id;
}

std::unordered_set<uint32_t> TakenGroupIds(const KRTDaemon& daemon) {
  std::unordered_set<uint32_t> taken;
  KRTLock hold(&daemon);
  for (size_t i = 0, n = daemon.GetUnitGroupCount(); i < n; ++i) taken.insert(daemon.GetUnitGroup(i)->GetId());
  // The service's answers about such an id until it answers the delete
  // are about the deleted group.
  for (uint32_t id : daemon.GetIdsAwaitingDeleteAnswers()) taken.insert(id);
  return taken;
}

void ReplaceDuplicateGroupIds(const std::vector<KRTRef<KRTUnitGroup>>& groups,
                              const std::unordered_set<uint32_t>& taken) {
  GroupIdAllocator ids(taken);
  for (const KRTRef<KRTUnitGroup>& group : groups) {
    const uint32_t id = group->GetId();
    if (ids.IsTaken(id)) {
      group->SetId(ids.TakeNextFree(id + 1));
    } else {
      ids.Take(id);
    }
  }
}
