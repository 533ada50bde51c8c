#include "model/UnitAddressIndex.h"

#include <algorithm>
#include <tuple>

#include "model/KRTNetAddr.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

// The highest value of an address kind's space.
uint64_t TopOf(int32_t type) {
  switch (type) {
    case kKRTAddrMAC: return (uint64_t(1) << 48) - 1;
    case kKRTAddrIPv4: return UINT32_MAX;
    default: return UINT64_MAX;
  }
}

}  // namespace

bool UnitAddressIndex::KeyOf(const KRTNetAddr& address, Key& key) {
  key.type = address.GetType();
  switch (key.type) {
    case kKRTAddrMAC: key.value = address.GetMac48(); return true;
    case kKRTAddrIPv4: key.value = address.GetIPv4(); return true;
    case kKRTAddrIPv6: address.GetIPv6Halves(&key.high, &key.value); return true;
    default: return false;
  }
}

void UnitAddressIndex::Add(const Key& first, uint64_t count, size_t place, KRTUnitGroup* group) {
  const uint64_t top = TopOf(first.type);
  const uint64_t room = top - first.value;  // addresses after the first before the top
  if (count - 1 <= room) {
    ranges.push_back({first.type, first.high, first.value, first.value + (count - 1), 0, place, group});
    return;
  }
  // Stepping past the top starts again from zero (KRTNetAddr::Add).
  ranges.push_back({first.type, first.high, first.value, top, 0, place, group});
  ranges.push_back({first.type, first.high, 0, count - 2 - room, 0, place, group});
}

void UnitAddressIndex::Make(const std::vector<KRTUnitGroup*>& groups, uint64_t moves) {
  ranges.clear();
  for (size_t place = 0; place < groups.size(); ++place) {
    KRTUnitGroup* group = groups[place];
    KRTLock hold(group);
    const uint32_t count = group->GetUnitCount();
    if (count == 0) continue;
    const KRTUnit* unit = group->GetUnit(0);
    Key key;
    if (KeyOf(*unit->GetMacAddress(), key)) Add(key, count, place, group);
    const KRTNetAddr& ip = *unit->GetIPAddress();
    // A zero IP address stays zero for every unit: only the first unit's
    // is ever found by it.
    if (KeyOf(ip, key)) Add(key, ip.IsZero() ? 1 : count, place, group);
  }
  Sort();
  madeAt = moves;
  made = true;
}

void UnitAddressIndex::Sort() {
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) {
    return std::tie(a.type, a.high, a.first, a.last, a.place) < std::tie(b.type, b.high, b.first, b.last, b.place);
  });
  // Groups of the same range (a file's copies, layer-2 groups at the zero
  // address) find the same units: the first in the list answers for all.
  ranges.erase(std::unique(ranges.begin(), ranges.end(),
                           [](const Range& a, const Range& b) {
                             return a.type == b.type && a.high == b.high && a.first == b.first && a.last == b.last;
                           }),
               ranges.end());
  for (size_t i = 0; i < ranges.size(); ++i) {
    Range& range = ranges[i];
    range.reach = range.last;
    if (i == 0) continue;
    const Range& before = ranges[i - 1];
    if (before.type == range.type && before.high == range.high) range.reach = std::max(range.reach, before.reach);
  }
}

KRTUnitGroup* UnitAddressIndex::Find(const KRTNetAddr* address) const {
  Key key;
  if (!address || !KeyOf(*address, key)) return nullptr;
  // After the last range that starts at or before the address.
  auto at = std::upper_bound(ranges.begin(), ranges.end(), key, [](const Key& k, const Range& range) {
    return std::tie(k.type, k.high, k.value) < std::tie(range.type, range.high, range.first);
  });
  // Ranges that overlap each other (a service may send groups that share
  // addresses) are all asked; the first in the list that has the unit wins.
  KRTUnitGroup* found = nullptr;
  size_t foundPlace = SIZE_MAX;
  while (at != ranges.begin()) {
    const Range& range = *--at;
    if (range.type != key.type || range.high != key.high || range.reach < key.value) break;
    if (range.last < key.value || range.place >= foundPlace) continue;
    if (range.group->FindUnitByAddress(address)) {
      found = range.group;
      foundPlace = range.place;
    }
  }
  return found;
}
