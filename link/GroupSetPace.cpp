/*
 * A group set proved read may follow at once; untaken, never; taken, after a fixed delay.
 */
#include "link/GroupSetPace.h"

#include "link/FlowRules.h"

GroupSetPace::time_point GroupSetPace::MayBeginAt(uint64_t read) const {
  if (lastEnd <= read) return time_point();
  if (takenAt == time_point()) return time_point::max();
  return takenAt + flow::kGroupSetReadAfter;
}
