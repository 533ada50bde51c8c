/*
 * Tracks the sent and taken stream offsets, resets the send limit once per pace turn from the
 * bytes taken in that turn, and spaces reads of taken bytes further apart while none arrive.
 */
#include "link/ByteWindow.h"

#include <algorithm>

#include "link/FlowRules.h"
#include "link/PaceTurn.h"

void ByteWindow::FollowPace(time_point now) {
  static constexpr PaceTurn kTurn(flow::kWindowPace);
  // A zero limit means no pace has run yet, so the first note sets one at once.
  if (limit != 0 && !kTurn.Over(paceStart, now)) return;
  const uint64_t taken = kTurn.Kept(paceBytes, paceStart, now);
  limit = std::clamp<uint64_t>(flow::kWindowOverTaken * taken, flow::kMinWindowBytes, flow::kMaxWindowBytes);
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
    // A due look that finds nothing new doubles the wait, kept within kTakenLook and
    // kTakenLookMost.
    lookAfter = std::clamp<FlowClock::duration>(2 * lookAfter, flow::kTakenLook, flow::kTakenLookMost);
  }
  lastLook = now;
}
