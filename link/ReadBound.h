#pragma once
#include <cstddef>
#include <cstdint>

#include "link/FlowClock.h"
#include "link/FlowRules.h"

// The second bound of a connection's flow (link/FlowRules.h): what may be
// sent beyond what the service proved it read. It admits a frame while the
// bytes sent and not proved read stay within what the service reads at the
// pace it proved in flow::kReadAhead, or in flow::kReadAheadRoundTrips of
// the path's round trip where that is longer (so that a long path stays
// full), never below flow::kReadFloorBytes nor above flow::kReadMostBytes:
// a command the user gives waits behind little that the service holds
// unread, however much its system took. Where frames wait on it and nothing
// is proved for flow::kReadGrowAfter while the service's system takes what
// it is given, it grows by its floor, each such while, up to its most, until
// a proof comes: a service that answers nothing still gets everything,
// slowly.
//
// The pace is the bytes proved over the time the service had bytes to read
// (sent and not proved yet), summed over at least flow::kReadPaceLeast of
// it: an idle while counts for nothing, a service that works through a
// backlog for minutes is not taken for a fast one when its answer comes, and
// one proved by a probe at a time, each round read to its end, is measured
// over many rounds. A proof that lags behind what the service read (after
// answers were lost) gives less than its pace, never more: what paces a
// slow reader errs on its side.
//
// Owned by the connection thread; no lock. Times are passed in.
class ReadBound {
 public:
  using time_point = FlowClock::time_point;

  ReadBound() = default;

  // A frame was sent, ending at `end` in the stream.
  void NoteSent(uint64_t end, time_point now);
  // The service proved the stream read up to `offset`.
  void NoteProved(uint64_t offset, time_point now);
  // The socket's smoothed round trip of the path.
  void NoteRoundTrip(FlowClock::duration smoothed);
  // Whether one more frame may go (the last one may pass the bound); a
  // command (the user's, or the program's own request), by the floor more.
  bool Admits() const { return sent - read < Limit(); }
  bool AdmitsCommand() const { return sent - read < Limit() + flow::kReadFloorBytes; }
  uint64_t Limit() const;
  // The bytes a second the service proved it reads; until it proved a pace,
  // its floor's worth in flow::kReadAhead.
  double Pace() const;
  // Where the pass stands: `blocked`, frames waited on this bound; the
  // service's system stalls (it took nothing for long while bytes waited
  // for it) from `stallsAt` (time_point::max() for no stall in sight).
  // Grows the bound when its while has come.
  void Follow(bool blocked, time_point stallsAt, time_point now);
  // When the bound grows next, as things stand: never (time_point::max())
  // while nothing waits on it, at its most, or where the service's system
  // stalls before: then only bytes taken, an event, move it.
  time_point NextGrowth(time_point stallsAt) const;

 private:
  uint64_t sent = 0;
  uint64_t read = 0;
  // The pace proved, bytes a second (0 until known), the round trip, and
  // the bound they give.
  double pace = 0;
  FlowClock::duration roundTrip{};
  uint64_t limit = flow::kReadFloorBytes;
  uint64_t grown = 0;
  // The pace being measured: bytes proved over the time they had to be
  // read, that of the rounds before (`paceBusy`) and of this one, since
  // `busySince` (time_point() while nothing waits to be read).
  uint64_t paceBytes = 0;
  FlowClock::duration paceBusy{};
  time_point busySince{};
  time_point lastProof{};
  // Since when frames wait on the bound, and when it last grew.
  time_point blockedSince{};
  time_point lastGrowth{};

  void FollowPace();
};
