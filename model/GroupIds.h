#pragma once
// Unit-group ids that a service must see only once.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/KRTRef.h"

class KRTDaemon;
class KRTUnitGroup;

// The taken ids and, for any id, the first free one from it on (wrapping
// past the largest). Ids handed out become taken. Skips are remembered, so
// a run of n ids costs about n steps in all, whatever the order of asks.
class GroupIdAllocator {
 public:
  explicit GroupIdAllocator(const std::unordered_set<uint32_t>& taken = {});
  bool IsTaken(uint32_t id) const { return next.count(id) != 0; }
  void Take(uint32_t id);
  // The first free id from `start` on, now taken.
  uint32_t TakeNextFree(uint32_t start);

 private:
  // A taken id leads to a candidate after it.
  std::unordered_map<uint32_t, uint32_t> next;
};

// The ids of the service's groups, and those of deleted groups whose delete
// the service has not answered yet.
std::unordered_set<uint32_t> TakenGroupIds(const KRTDaemon& daemon);

// In list order, gives each group whose id is taken (by `taken` or an
// earlier group of the list) the next free id after it.
void ReplaceDuplicateGroupIds(const std::vector<KRTRef<KRTUnitGroup>>& groups,
                              const std::unordered_set<uint32_t>& taken = {});
