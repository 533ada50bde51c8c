#pragma once
// The units of a list of groups, counted as groups join and leave the list
// and as their units come and go: a service's model keeps one, so that the
// unit cap weighs each received group against a kept sum instead of a pass
// over the service's tens of thousands of groups. It also counts how often
// the units moved, so that an index of their addresses (UnitAddressIndex)
// knows when it has to be made again.
#include <atomic>
#include <cstdint>

class UnitTally {
 public:
  UnitTally() = default;
  UnitTally(const UnitTally&) = delete;
  UnitTally& operator=(const UnitTally&) = delete;

  uint64_t Units() const { return units.load(); }
  // A group's count went from `before` to `after`. Called under that
  // group's lock, which its reader may hold for a count that agrees with it.
  void Change(uint64_t before, uint64_t after) {
    if (after >= before)
      units += after - before;
    else
      units -= before - after;
    if (after != before) ++moves;
  }
  // A group joined or left the list, or its first unit took other
  // addresses (its units stand at consecutive addresses from the first's).
  void NoteMoved() { ++moves; }
  // Grows with every change of the units' count or places.
  uint64_t Moves() const { return moves.load(); }

 private:
  // Atomic: groups change their counts under their own locks, not the
  // list's, and the list's lock is never taken inside a group's.
  std::atomic<uint64_t> units{0};
  std::atomic<uint64_t> moves{0};
};
