#pragma once
// The units of a list of groups, counted as groups join and leave the list
// and as their units come and go: a service's model keeps one, so that the
// unit cap weighs each received group against a kept sum instead of a pass
// over the service's tens of thousands of groups. It also notes which
// groups' units moved, so that an index of their addresses
// (UnitAddressIndex) reads those groups again, not every group.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class KRTUnitGroup;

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
  }
  // The units of `group`, a group of the list, moved: their count changed,
  // or the first unit took other addresses (the others stand at consecutive
  // addresses from the first's). Called under the group's lock.
  void NoteMoved(KRTUnitGroup* group);
  // Grows with every move noted.
  uint64_t Moves() const { return moves.load(); }

  // The groups whose units moved since the last call, as noted (a group may
  // have left the list since, and be gone: look it up, never use it). When
  // more were noted than kMovedKept, `all` instead: every group counts as
  // moved.
  struct Moved {
    std::vector<KRTUnitGroup*> groups;
    bool all = false;
  };
  Moved TakeMoved();

  // What is kept between two takes: a move of every group of a large
  // service (a new login's) is read again whole.
  static constexpr size_t kMovedKept = 4096;

 private:
  // Atomic: groups change their counts under their own locks, not the
  // list's, and the list's lock is never taken inside a group's.
  std::atomic<uint64_t> units{0};
  std::atomic<uint64_t> moves{0};
  // Taken after every other lock; takes none.
  std::mutex movedLock;
  std::vector<KRTUnitGroup*> moved;
  bool movedAll = false;
};
