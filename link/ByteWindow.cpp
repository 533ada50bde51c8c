#include "link/ByteWindow.h"

#include <algorithm>

#include "link/FlowRules.h"

void ByteWindow::FollowPace(time_point now) {
  if (limit != 0 && now - paceStart < flow::kWindowPace) return;
  // A pace long past took nothing since: the window falls to its least.
  const bool recent = now - paceStart < 2 * flow::kWindowPace;
  limit = std::clamp<uint64_t>(recent ? 2 * paceBytes : 0, flow::kMinWindowBytes, flow::kMaxWindowBytes);
  paceStart = now;
  paceBytes = 0;
}

void ByteWindow::NoteSent(uint64_t end, time_point now) {
  FollowPace(now);
  if (sent == taken) {
    // The wait for the system begins: looked at soon.
    lastTaken = lastLook = now;
    lookAfter = flow::kTakenLook;
  }
  sent = std::max(sent, end);
}

void ByteWindow::NoteTaken(uint64_t offset, time_point now) {
  FollowPace(now);
  offset = std::min(offset, sent);
  if (offset > taken) {
    paceBytes += offset - taken;
    taken = offset;
    lastTaken = now;
    lookAfter = flow::kTakenLook;
  } else if (now >= NextTakenLook()) {
    lookAfter = std::clamp<FlowClock::duration>(2 * lookAfter, flow::kTakenLook, flow::kTakenLookMost);
  }
  lastLook = now;
}
