#pragma once
// Finds the group of a unit by one of its addresses without a pass over a
// service's groups. A service asks about its units by address, thousands of
// times a second, and holds thousands of groups: a pass over them for each
// question, under the model's lock, starved every other use of the model.
//
// A group's units stand at consecutive addresses from its first unit's (a
// zero IP address stays zero), so each group is one range of MAC addresses
// and one of IP addresses. The ranges are kept sorted; an address finds the
// ranges that hold it in O(log n), and the group's own lookup decides, so
// that the answer is the one a pass in list order gives: the first group
// whose unit has the address.
//
// A group that joins the list, or whose units move (a service may send a
// group at new addresses before every question), is read again alone: its
// ranges go to a short list of their own, searched beside the sorted ones,
// and its sorted ranges are passed by; the short list is merged into the
// sorted one once it is a fraction of it long.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KRTNetAddr;
class KRTUnitGroup;
class UnitTally;

class UnitAddressIndex {
 public:
  // The list's owner tells, under the list's lock, of each group that joins
  // the list or leaves a place of it, and of a list emptied.
  void Joined(KRTUnitGroup* group);
  void Left(const KRTUnitGroup* group);
  void Cleared();
  // Brings the index up to the list `groups` (in list order), reading again
  // the groups whose units `tally` noted moved. The caller holds the list's
  // lock; each group's is taken here.
  void Update(const std::vector<KRTUnitGroup*>& groups, UnitTally& tally);
  // The first group in list order with a unit of this address; null when
  // none. The caller holds the list's lock.
  KRTUnitGroup* Find(const KRTNetAddr* address) const;

  // Groups read again alone past which the short list is merged, at least.
  static constexpr size_t kRecentAtLeast = 256;

 private:
  // One range of addresses of one kind: MAC (48 bits), IPv4 (32 bits) or
  // the low half of IPv6 under one high half.
  struct Key {
    int32_t type = 0;
    uint64_t high = 0;
    uint64_t value = 0;
  };
  struct Range {
    int32_t type;
    uint64_t high;
    uint64_t first;
    uint64_t last;   // inclusive: a range may end at the top of its space
    uint64_t reach;  // sorted: the highest `last` of this range and those before it of its kind
    uint64_t order;  // of its group in the list: lower is nearer the front
    KRTUnitGroup* group;
  };
  struct Listed {
    uint64_t order;  // of its first place
    size_t places;
  };
  static bool KeyOf(const KRTNetAddr& address, Key& key);
  static bool Before(const Range& a, const Range& b);
  // Adds the group's ranges to `to`: `count` consecutive addresses from its
  // first unit's, in two parts where they pass the top of their space.
  static void Read(KRTUnitGroup* group, uint64_t order, std::vector<Range>& to);
  static void AddRange(const Key& first, uint64_t count, uint64_t order, KRTUnitGroup* group, std::vector<Range>& to);
  // Every group of the list read afresh.
  void Make(const std::vector<KRTUnitGroup*>& groups, UnitTally& tally);
  // The short list into the sorted one, the ranges passed by left out.
  void Merge();
  void SetReach();
  void ReadAgain(KRTUnitGroup* group);
  bool IsOutdated(const KRTUnitGroup* group) const { return !outdated.empty() && outdated.count(group) != 0; }

  std::vector<Range> sorted;
  std::vector<Range> recent;  // of the groups read since `sorted` was made, unsorted
  // Groups whose ranges in `sorted` are passed by: they moved or left, or
  // have ranges in `recent`.
  std::unordered_set<const KRTUnitGroup*> outdated;
  std::unordered_map<const KRTUnitGroup*, Listed> listed;
  std::vector<KRTUnitGroup*> joined;  // to be read at the next update
  uint64_t nextOrder = 0;
  uint64_t movesSeen = 0;
  bool made = false;
};
