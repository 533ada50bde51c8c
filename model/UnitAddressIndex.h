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
#include <cstddef>
#include <cstdint>
#include <vector>

class KRTNetAddr;
class KRTUnitGroup;

class UnitAddressIndex {
 public:
  // Whether the index was made from the groups as they stood when their
  // tally's moves (UnitTally::Moves) read `moves`.
  bool IsMadeAt(uint64_t moves) const { return made && madeAt == moves; }
  // Makes the index of `groups` (in list order), whose tally read `moves`
  // before. The caller holds the list's lock; each group's is taken here.
  void Make(const std::vector<KRTUnitGroup*>& groups, uint64_t moves);
  // The first group in list order with a unit of this address; null when
  // none. The caller holds the list's lock.
  KRTUnitGroup* Find(const KRTNetAddr* address) const;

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
    uint64_t reach;  // the highest `last` of this range and those before it of its kind
    size_t place;    // in the list
    KRTUnitGroup* group;
  };
  static bool KeyOf(const KRTNetAddr& address, Key& key);
  // Adds the range of `count` consecutive addresses from `first`, in two
  // parts where it passes the top of its space.
  void Add(const Key& first, uint64_t count, size_t place, KRTUnitGroup* group);
  void Sort();

  std::vector<Range> ranges;
  uint64_t madeAt = 0;
  bool made = false;
};
