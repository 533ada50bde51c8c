/*
 * Notes moved groups under one mutex until taken; past kMovedKept the list collapses into the
 * single all flag.
 */
#include "model/UnitTally.h"

void UnitTally::NoteMoved(KRTUnitGroup* group) {
  std::lock_guard<std::mutex> hold(movedLock);
  ++moves;
  if (movedAll) return;
  if (moved.size() < kMovedKept) {
    moved.push_back(group);
    return;
  }
  movedAll = true;
  moved.clear();
}

UnitTally::Moved UnitTally::TakeMoved() {
  Moved taken;
  std::lock_guard<std::mutex> hold(movedLock);
  // Swapping leaves moved empty for the next notes.
  taken.groups.swap(moved);
  taken.all = movedAll;
  movedAll = false;
  return taken;
}
