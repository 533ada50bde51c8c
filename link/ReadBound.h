#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "link/AnswerDelay.h"
#include "link/FlowClock.h"
#include "link/FlowRules.h"
#include "link/ProofLedger.h"

// The second bound of a connection's flow (link/FlowRules.h): what may be
// sent beyond what the service proved it read. It admits a frame while the
// bytes sent and not proved read stay within what the service reads at the
// pace it proved in flow::kReadAhead, or in flow::kReadAheadRoundTrips of
// the path's round trip where that is longer (so that a long path stays
// full), and in the while it takes to answer what it read (AnswerDelay: what
// it read meanwhile is not proved yet, but waits ahead of nothing); never
// below flow::kReadFloorBytes nor above flow::kReadMostBytes less that
// floor, which a command at the head of the queue (and a probe) may pass it
// by: a command the user gives waits behind little that the service holds
// unread, however much its system took, and nothing passes the most. Where frames wait on it and nothing is proved for
// flow::kReadGrowAfter while the service's system takes what it is given,
// it grows by its floor, each such while, up to its most, until a proof
// comes: a service that answers nothing still gets everything, slowly.
//
// The pace is the bytes proved over the time the service owed an answer (a
// frame that expects one was sent, and neither it nor a later one was
// proved or answered about: what the service reads before it answers is
// its reading; a request for every group, which it answers for seconds, or
// a command, which it answers with nothing of its own, tells nothing of
// it), summed over at least flow::kReadPaceLeast of it and
// flow::kReadPaceAnswerDelays of its answer delay (a service that answers
// late proves in bursts that far apart), and measured at own proofs only
// (ProofLedger): an idle while counts for nothing, a service that works
// through a backlog for minutes is not taken for a fast one when its answer
// comes, and one proved by a probe at a time, each round read to its end,
// is measured over many rounds. One measure raises the pace by
// flow::kReadPaceStep at most. A measure that lowers the pace stays open for
// flow::kReadPaceLeast: the own proofs that come within it join it, over
// its span to them. They are the rest of the answers read together with its
// last one, where the thread came to them late (the model held, the machine
// busy): else the first answer of such a read would measure one frame over
// the thread's whole wait, and the rest count towards the next measure,
// which raises the pace by a step only. A proof that lags (after answers were
// lost) moves the bound but measures nothing, and where a proof read past
// frames left unanswered, the next own proof begins the measure afresh:
// the service's time went on what it did not answer, so that neither
// lowers the pace.
//
// Owned by the connection thread; no lock. Times are passed in.
class ReadBound {
 public:
  using time_point = FlowClock::time_point;

  ReadBound() = default;

  // A frame was sent, ending at `end` in the stream; `question`: it expects
  // an answer (ProofLedger).
  void NoteSent(uint64_t end, bool question, time_point now);
  // The service proved the stream read up to `proof.end`.
  void NoteProved(const ProofLedger::Proof& proof, time_point now);
  // The service answered about the stream up to `offset`, proved or not: it
  // is not reading what came before.
  void NoteHeard(uint64_t offset, time_point now);
  // The service proved the stream read up to `offset` by other means.
  void NoteReadThrough(uint64_t offset, time_point now);
  // The socket's smoothed round trip of the path.
  void NoteRoundTrip(FlowClock::duration smoothed);
  // Whether one more frame may go (the last one may pass the bound); a
  // command (the user's, or the program's own request), by the floor more.
  bool Admits() const { return sent - read < Limit(); }
  bool AdmitsCommand() const { return sent - read < Limit() + flow::kReadFloorBytes; }
  // Whether little is unproved, so that a frame sent now waits behind little
  // of the service's reading (AnswerDelay): a quarter of what it reads in
  // flow::kReadAhead (or the round trips), whatever the answer delay, so
  // that the delay measured is not the reading of a backlog that the delay
  // itself let in.
  bool Roomy() const { return sent - read <= readingLimit / 4; }
  uint64_t Limit() const;
  // The bytes a second the service proved it reads; until it proved a pace,
  // its floor's worth in flow::kReadAhead.
  double Pace() const;
  // The pace measured by own proofs; before one was, that of a service
  // whose own proofs came in less time than a measure takes (it reads all
  // it gets at once: Pace()); 0 for one that answered nothing of its own
  // yet.
  double ProvedPace() const { return pace > 0 ? pace : answeredAtOnce ? Pace() : 0; }
  FlowClock::duration AnswerDelay() const { return answerDelay.Estimate(); }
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
  // The bound is its floor short of its most at the most: what else waits
  // never keeps a command, or a probe that would prove it, from its room,
  // and nothing passes the most.
  static constexpr uint64_t kLimitMost = flow::kReadMostBytes - flow::kReadFloorBytes;

  uint64_t sent = 0;
  uint64_t read = 0;
  uint64_t heard = 0;
  // Where the last frame that expects an answer ends.
  uint64_t asked = 0;
  // The pace proved, bytes a second (0 until known), the round trip, the
  // answer delay and the bound they give.
  double pace = 0;
  FlowClock::duration roundTrip{};
  ::AnswerDelay answerDelay;
  uint64_t limit = flow::kReadFloorBytes;
  // The same without the answer delay.
  uint64_t readingLimit = flow::kReadFloorBytes;
  uint64_t grown = 0;
  // The pace being measured: from the read mark `paceFrom`, over the time
  // the service had bytes to read, of the whiles before (`paceBusy`) and of
  // this one, since `busySince` (time_point() while nothing waits to be
  // read).
  uint64_t paceFrom = 0;
  bool readPastUnanswered = false;
  bool answeredAtOnce = false;
  FlowClock::duration paceBusy{};
  time_point busySince{};
  time_point lastProof{};
  // The last measure, while it lowered the pace and proofs may join it: the
  // pace before it, where its bytes began, its busy time and its moment.
  struct Lowering {
    double paceBefore = 0;
    uint64_t from = 0;
    FlowClock::duration busy{};
    time_point at{};
  };
  std::optional<Lowering> lowering;
  // Since when frames wait on the bound, and when it last grew.
  time_point blockedSince{};
  time_point lastGrowth{};

  // What the service answered about: it has nothing of it left to read.
  uint64_t Seen() const { return read > heard ? read : heard; }
  bool OwesAnAnswer() const { return asked > Seen(); }
  void EndBusyIfIdle(time_point now);
  void MeasurePace(time_point now);
  // Joins an own proof at `now` to the measure that lowered the pace, where
  // it is still open; false where none is.
  bool JoinLowering(time_point now);
  void RestartPace(time_point now);
  void FollowPace();
};
