#pragma once
#include <cstddef>
#include <cstdint>

#include "link/FlowClock.h"

// The first bound of a connection's flow (link/FlowRules.h): what may be
// sent beyond what the service's system has taken. It admits a frame while
// the bytes sent and not taken stay within twice what that system took in
// the last flow::kWindowPace, between flow::kMinWindowBytes and
// flow::kMaxWindowBytes: whatever the service answers, a service whose
// system takes bytes gets more.
//
// Owned by the connection thread; no lock. Times are passed in.
class ByteWindow {
 public:
  using time_point = FlowClock::time_point;

  ByteWindow() = default;

  // A frame was sent, ending at `end` in the stream.
  void NoteSent(uint64_t end, time_point now);
  // The service's system has taken the stream up to `offset`, as read at `now`.
  void NoteTaken(uint64_t offset, time_point now);

  // Whether one more frame may go (the last one may pass the bound: a frame
  // larger than the window goes alone).
  bool Admits() const { return sent - taken < limit; }
  uint64_t Sent() const { return sent; }
  uint64_t Taken() const { return taken; }
  // Since when the service's system has taken nothing while bytes waited
  // for it; time_point() while it takes them or none wait.
  time_point TakingNothingSince() const { return sent > taken ? lastTaken : time_point(); }
  // When what the system took is worth reading again while bytes are on
  // the network, which no socket event announces: soon after a look that
  // found more taken, later and later while none does.
  time_point NextTakenLook() const { return lastLook + lookAfter; }

 private:
  void FollowPace(time_point now);

  uint64_t sent = 0;
  uint64_t taken = 0;
  uint64_t limit = 0;  // set by the first pace
  time_point lastTaken{};
  time_point paceStart{};
  uint64_t paceBytes = 0;
  time_point lastLook{};
  FlowClock::duration lookAfter{};
};
