#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "link/ByteWindow.h"
#include "link/FlowClock.h"
#include "link/GroupSetPace.h"
#include "link/ProbeClock.h"
#include "link/ProofLedger.h"
#include "link/ReadBound.h"
#include "link/StatisticsGate.h"

// Where a connection's stream to its service stands, and what its rules let
// go (link/FlowRules.h): the three marks (sent, taken, read), the two bounds
// (ByteWindow on what the service's system has not taken, ReadBound on what
// the service has not shown it read), the proofs (ProofLedger), the
// statistics requests' gate, the probes and the answers for every group.
// Each rule tells when it may act next, so that the connection thread
// sleeps until the earliest of them.
//
// Owned by the connection thread; no lock. Times are passed in.
class ConnectionFlow {
 public:
  using time_point = FlowClock::time_point;
  using Kind = ProofLedger::Kind;

  ConnectionFlow() = default;
  ConnectionFlow(const ConnectionFlow&) = delete;
  ConnectionFlow& operator=(const ConnectionFlow&) = delete;

  // ---- the marks
  // A frame was sent, ending at `end` in the stream; `expects` proves it read.
  void NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind, time_point now);
  // A group of an answer for every group was sent, ending at `end`.
  void NoteGroupSetSent(uint64_t end) { groupSets.NoteSent(end); }
  // The service's system has taken the stream up to `offset`.
  void NoteTaken(uint64_t offset, time_point now);
  // The service sent `answer`: true when it proved a frame read.
  bool NoteAnswer(const FrameAnswer& answer, time_point now);
  // The service proved the stream read up to `offset` by closing the
  // connection once it had read the goodbye that ends there.
  void NoteReadThrough(uint64_t offset, time_point now);
  uint64_t Sent() const { return window.Sent(); }
  uint64_t Taken() const { return window.Taken(); }
  uint64_t Read() const { return ledger.Read(); }

  // ---- the bounds
  bool WindowAdmits() const { return window.Admits(); }
  // Whether the read bound admits the next frame: a command of the FIFO
  // when `command`.
  bool ReadAdmits(bool command) const { return command ? readBound.AdmitsCommand() : readBound.Admits(); }
  bool StatisticsMayGo(time_point now) { return gate.MayGo(ledger.StatisticsOnTheirWay(), ledger.Read(), now); }
  time_point GroupSetMayBeginAt() const { return groupSets.MayBeginAt(ledger.Read()); }
  // The pass is over; frames waited on the read bound when `blockedOnRead`.
  void Follow(bool blockedOnRead, time_point now);
  // When the read bound grows next (time_point::max() for never).
  time_point NextGrowth() const { return readBound.NextGrowth(); }
  // When what the service's system took is worth reading again while bytes
  // are on the network.
  time_point NextTakenLook() const { return window.NextTakenLook(); }
  bool AllTaken() const { return window.Taken() == window.Sent(); }
  // Whether half the read bound or more is sent and not proved read.
  bool HalfTheReadBoundUnproved() const { return window.Sent() - ledger.Read() >= readBound.Limit() / 2; }

  // ---- probes
  // Whether a probe should go now: frames wait on a proof (`framesWait`:
  // more waits to go than the read bound lets or a pass builds, which a
  // proof of all but the bound's last half keeps flowing; statistics
  // requests wait for their answers; the user's commands are not shown
  // read; an answer for every group waits to begin, `groupSetWaits`) that no
  // answer on its way would bring, and the last probe is answered or late.
  bool WantsProbe(bool framesWait, bool groupSetWaits, time_point now) const;
  // When one will be wanted, as things stand (time_point::max() for never).
  time_point NextProbeAt(bool framesWait, bool groupSetWaits, time_point now) const;
  // A probe went, ending at `end`; or none could be made, tried again at
  // `again`.
  void NoteProbeSent(uint64_t end, time_point now);
  void NoteProbeTried(time_point again) { probes.NoteTried(again); }
  unsigned UnansweredProbes() const { return probes.Unanswered(); }
  // Whether a statistics request about group `id` is on its way: a probe
  // asks about another where it can.
  bool AwaitsStatistics(uint32_t id) const { return ledger.AwaitsStatistics(id); }
  // The groups whose statistics requests were given up since the last call.
  void TakeGivenUp(std::vector<uint32_t>& ids) { ledger.TakeGivenUp(ids); }

  // ---- the ending and the service's standing
  // The user's commands sent that the service's system did not take, and
  // those it took that the service did not show it read.
  uint32_t UserCommandsNotTaken() const;
  uint32_t UserCommandsTakenUnread() const;
  // The user's commands sent and not shown read.
  uint32_t UserCommandsUnread() const { return uint32_t(userCommandEnds.size()); }
  // Since when the service has read nothing: its system took nothing while
  // bytes waited, or its program answered nothing while an answer was
  // awaited of what its system took; time_point() while it reads.
  time_point ReadingNothingSince() const;
  // Since when the service's system has taken nothing while bytes waited.
  time_point TakingNothingSince() const { return window.TakingNothingSince(); }

 private:
  // The least read mark that would let a waiting frame go; 0 for none.
  uint64_t ProofWanted(bool framesWait, bool groupSetWaits) const;
  void Proved(time_point now);

  ByteWindow window;
  ReadBound readBound;
  ProofLedger ledger;
  StatisticsGate gate;
  ProbeClock probes;
  GroupSetPace groupSets;
  // The ends of the user's commands sent and not proved read.
  std::deque<uint64_t> userCommandEnds;
};
