#include "model/UnitAddressIndex.h"

#include <algorithm>
#include <tuple>

#include "model/KRTNetAddr.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitTally.h"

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

// Ranges of one place (a file's copies, layer-2 groups at the zero address)
// lie with the one nearest the front last, where a search backwards meets
// it first.
bool UnitAddressIndex::Before(const Range& a, const Range& b) {
  return std::tie(a.type, a.high, a.first, a.last, b.order) < std::tie(b.type, b.high, b.first, b.last, a.order);
}

void UnitAddressIndex::AddRange(const Key& first, uint64_t count, uint64_t order, KRTUnitGroup* group,
                                std::vector<Range>& to) {
  const uint64_t top = TopOf(first.type);
  const uint64_t room = top - first.value;  // addresses after the first before the top
  if (count - 1 <= room) {
    to.push_back({first.type, first.high, first.value, first.value + (count - 1), 0, order, group});
    return;
  }
  // Stepping past the top starts again from zero (KRTNetAddr::Add).
  to.push_back({first.type, first.high, first.value, top, 0, order, group});
  to.push_back({first.type, first.high, 0, count - 2 - room, 0, order, group});
}

void UnitAddressIndex::Read(KRTUnitGroup* group, uint64_t order, std::vector<Range>& to) {
  KRTLock hold(group);
  const uint32_t count = group->GetUnitCount();
  if (count == 0) return;
  const KRTUnit* unit = group->GetUnit(0);
  Key key;
  if (KeyOf(*unit->GetMacAddress(), key)) AddRange(key, count, order, group, to);
  const KRTNetAddr& ip = *unit->GetIPAddress();
  // A zero IP address stays zero for every unit: only the first unit's is
  // ever found by it.
  if (KeyOf(ip, key)) AddRange(key, ip.IsZero() ? 1 : count, order, group, to);
}

void UnitAddressIndex::Joined(KRTUnitGroup* group) {
  if (!made) return;  // read with every other group when the index is made
  Listed& entry = listed[group];
  if (entry.places++ > 0) return;
  entry.order = nextOrder++;
  joined.push_back(group);
}

void UnitAddressIndex::Left(const KRTUnitGroup* group) {
  if (!made) return;
  const auto entry = listed.find(group);
  if (entry == listed.end() || --entry->second.places > 0) return;
  listed.erase(entry);
  outdated.insert(group);
  recent.erase(std::remove_if(recent.begin(), recent.end(), [group](const Range& r) { return r.group == group; }),
               recent.end());
}

void UnitAddressIndex::Cleared() {
  made = false;
  sorted.clear();
  recent.clear();
  outdated.clear();
  listed.clear();
  joined.clear();
}

void UnitAddressIndex::Update(const std::vector<KRTUnitGroup*>& groups, UnitTally& tally) {
  if (!made) return Make(groups, tally);
  const uint64_t moves = tally.Moves();
  if (moves != movesSeen) {
    movesSeen = moves;
    const UnitTally::Moved moved = tally.TakeMoved();
    if (moved.all) return Make(groups, tally);
    std::unordered_set<const KRTUnitGroup*> seen;
    for (KRTUnitGroup* group : moved.groups) {
      // A group that left is not read (and may be gone); one listed is the
      // group the note was about, or one that joined at its address since,
      // which is read anyway.
      if (listed.count(group) != 0 && seen.insert(group).second) ReadAgain(group);
    }
  }
  for (KRTUnitGroup* group : joined)
    if (listed.count(group) != 0) ReadAgain(group);
  joined.clear();
  if (recent.size() > std::max(kRecentAtLeast, sorted.size() / 32)) Merge();
}

void UnitAddressIndex::ReadAgain(KRTUnitGroup* group) {
  recent.erase(std::remove_if(recent.begin(), recent.end(), [group](const Range& r) { return r.group == group; }),
               recent.end());
  outdated.insert(group);
  Read(group, listed[group].order, recent);
}

void UnitAddressIndex::Make(const std::vector<KRTUnitGroup*>& groups, UnitTally& tally) {
  // Moves noted while the groups are read are taken at the next update.
  movesSeen = tally.Moves();
  tally.TakeMoved();
  Cleared();
  for (size_t place = 0; place < groups.size(); ++place) {
    Listed& entry = listed[groups[place]];
    if (entry.places++ > 0) continue;  // a group listed twice is found at its first place
    entry.order = place;
    Read(groups[place], place, sorted);
  }
  nextOrder = groups.size();
  std::sort(sorted.begin(), sorted.end(), Before);
  SetReach();
  made = true;
}

void UnitAddressIndex::Merge() {
  sorted.erase(std::remove_if(sorted.begin(), sorted.end(), [this](const Range& r) { return IsOutdated(r.group); }),
               sorted.end());
  std::sort(recent.begin(), recent.end(), Before);
  const size_t kept = sorted.size();
  sorted.insert(sorted.end(), recent.begin(), recent.end());
  std::inplace_merge(sorted.begin(), sorted.begin() + std::ptrdiff_t(kept), sorted.end(), Before);
  recent.clear();
  outdated.clear();
  SetReach();
}

void UnitAddressIndex::SetReach() {
  for (size_t i = 0; i < sorted.size(); ++i) {
    Range& range = sorted[i];
    range.reach = range.last;
    if (i == 0) continue;
    const Range& before = sorted[i - 1];
    if (before.type == range.type && before.high == range.high) range.reach = std::max(range.reach, before.reach);
  }
}

KRTUnitGroup* UnitAddressIndex::Find(const KRTNetAddr* address) const {
  Key key;
  if (!address || !KeyOf(*address, key)) return nullptr;
  // Ranges that overlap each other (a service may send groups that share
  // addresses) are all asked; the first in the list that has the unit wins.
  KRTUnitGroup* found = nullptr;
  uint64_t foundOrder = UINT64_MAX;
  const auto ask = [&](const Range& range) {
    if (range.last < key.value || range.order >= foundOrder) return;
    if (range.group->FindUnitByAddress(address)) {
      found = range.group;
      foundOrder = range.order;
    }
  };
  // After the last range that starts at or before the address.
  auto at = std::upper_bound(sorted.begin(), sorted.end(), key, [](const Key& k, const Range& range) {
    return std::tie(k.type, k.high, k.value) < std::tie(range.type, range.high, range.first);
  });
  while (at != sorted.begin()) {
    const Range& range = *--at;
    if (range.type != key.type || range.high != key.high || range.reach < key.value) break;
    if (!IsOutdated(range.group)) ask(range);
  }
  for (const Range& range : recent)
    if (range.type == key.type && range.high == key.high && range.first <= key.value) ask(range);
  return found;
}
