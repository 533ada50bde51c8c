#pragma once
#include <cstddef>
#include <cstdint>

#include "link/FlowClock.h"
#include "link/FlowRules.h"

// The second bound of a connection's flow (link/FlowRules.h): what may be
// sent beyond what the service proved it read. It admits a frame while the
// bytes sent and not proved read stay within what the service reads in
// flow::kReadAhead at the pace it proved, never below flow::kReadFloorBytes
// nor above flow::kReadMostBytes, so that a command the user gives waits
// behind little that the service holds unread, however much its system took.
// Where frames wait on it and nothing is proved for flow::kReadGrowAfter
// while the service's system takes what it is given, it grows by its floor,
// each such while, until a proof comes: a service that answers nothing still
// gets everything, slowly.
//
// The pace is the bytes proved over the time the service had bytes to read
// (sent and not proved yet), summed over at least flow::kReadPaceLeast of
// it: an idle while counts for nothing, a service that works through a
// backlog for minutes is not taken for a fast one when its answer comes, and
// one proved by a probe at a time, each round read to its end, is measured
// over many rounds.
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
  // Whether one more frame may go (the last one may pass the bound); a
  // command (the user's, or the program's own request), by the floor more.
  bool Admits() const { return sent - read < Limit(); }
  bool AdmitsCommand() const { return sent - read < Limit() + flow::kReadFloorBytes; }
  uint64_t Limit() const { return limit + grown; }
  // Where the pass stands: `blocked`, frames waited on this bound; the
  // service's system `stalled` (it took nothing for long while bytes waited
  // for it). Grows the bound when its while has come.
  void Follow(bool blocked, bool stalled, time_point now);
  // When the bound grows next, as things stand (time_point::max() for never).
  time_point NextGrowth() const;

 private:
  uint64_t sent = 0;
  uint64_t read = 0;
  uint64_t limit = flow::kReadFloorBytes;  // until a pace is known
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
};
