#pragma once
#include <cstdint>
#include <vector>

#include "link/ByteWindow.h"
#include "link/FlowClock.h"
#include "link/FlowMoment.h"
#include "link/FlowRules.h"
#include "link/GroupSetPace.h"
#include "link/ProofLedger.h"
#include "link/ReadBound.h"
#include "link/StatisticsGate.h"
#include "link/UserCommandsSent.h"

// Where a connection's stream to its service stands, and what its rules let
// go (link/FlowRules.h): the three marks (sent, taken, read), the two bounds
// (ByteWindow on what the service's system has not taken, ReadBound on what
// the service has not shown it read), the proofs and questions
// (ProofLedger), the statistics requests' gate, the answers for every group
// and the user's commands for the ending's count (UserCommandsSent). Each
// rule answers "may it go now, and if not, when next" in one call
// (FlowMoment), so that the connection thread sleeps until the earliest of
// them. The probes' choice is link/Probes.h's, from what this tells.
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
  // A frame was sent, ending at `end` in the stream; `expects` proves it
  // read, `shownBy` shows it carried out (a user's start, stop or delete).
  void NoteSent(uint64_t end, const FrameAnswer& expects, const FrameAnswer& shownBy, Kind kind, time_point now);
  // A group of an answer for every group was sent, ending at `end`.
  void NoteGroupSetSent(uint64_t end) { groupSets.NoteSent(end); }
  // The service's system has taken the stream up to `offset`, as read at
  // `now`; what is on its way and turned late by then is noted.
  void NoteTaken(uint64_t offset, time_point now);
  // The service sent `answer`: what it proved (ProofLedger::Proof).
  ProofLedger::Proof NoteAnswer(const FrameAnswer& answer, time_point now);
  // The service sent `shown` (a start, stop or delete, CarryingOut): true
  // when it shows a user's command carried out, as the page does. It
  // proves nothing read: it may be another controller's, relayed.
  bool NoteCarriedOut(const FrameAnswer& shown);
  // The service proved the stream read up to `offset` by closing the
  // connection once it had read the goodbye that ends there.
  void NoteReadThrough(uint64_t offset, time_point now);
  // The socket's smoothed round trip of the path.
  void NoteRoundTrip(FlowClock::duration smoothed) { readBound.NoteRoundTrip(smoothed); }
  uint64_t Sent() const { return window.Sent(); }
  uint64_t Taken() const { return window.Taken(); }
  uint64_t Read() const { return ledger.Read(); }

  // ---- the bounds
  // The first bound opens only as the service's system takes bytes.
  bool WindowAdmits() const { return window.Admits(); }
  // Whether the read bound admits the next frame (a command of the FIFO
  // when `command`), and if not, when it grows.
  FlowMoment ReadRoom(bool command) const;
  // Whether a statistics request may go as their gate counts them, and if
  // not, when the gate's pace turns (a proof may open it sooner).
  FlowMoment StatisticsRoom(time_point now);
  time_point GroupSetMayBeginAt() const { return groupSets.MayBeginAt(ledger.Read()); }
  // The pass is over; frames waited on the read bound when `blockedOnRead`.
  void Follow(bool blockedOnRead, time_point now);
  // When what the service's system took is worth reading again while bytes
  // are on the network, which no socket event announces.
  time_point NextTakenLook() const { return window.NextTakenLook(); }
  bool AllTaken() const { return window.Taken() == window.Sent(); }
  // Whether half the read bound or more is sent and not proved read.
  bool HalfTheReadBoundUnproved() const { return window.Sent() - ledger.Read() >= readBound.Limit() / 2; }
  // Whether half the statistics requests their gate lets be on their way
  // or more are.
  bool HalfTheStatisticsOnTheirWay() const { return gate.HalfFull(ledger.StatisticsOnTheirWay()); }

  // ---- questions
  // Whether a frame that `question` answers is on its way, and whether a
  // new one may go (ProofLedger::MayAsk).
  bool Awaits(const FrameAnswer& question) const { return ledger.Awaits(question); }
  bool MayAsk(const FrameAnswer& question, time_point now) const { return ledger.MayAsk(question, now); }
  bool TurnsLateLater(const FrameAnswer& question) const { return ledger.TurnsLateLater(question); }
  uint64_t OldestAwaitedEnd(const FrameAnswer& question) const { return ledger.OldestAwaitedEnd(question); }
  // The groups whose statistics requests were read past unanswered or
  // turned late since the last call: they may be asked again.
  void TakeAskAgain(std::vector<uint32_t>& ids) { ledger.TakeAskAgain(ids); }

  // ---- what the probes ask of it
  // The least read mark that would let frames waiting on a proof go, 0 for
  // none: `framesWait`, more waits to go than the read bound or a pass
  // lets go (a proof of all but the bound's last half keeps it flowing);
  // statistics requests on their way half as many as their gate lets be; a
  // question on its way late while the service answered nothing since (it
  // is asked again only once the service is heard); the user's commands not
  // shown read; `groupSetWaits`, an answer for every group waits to begin.
  uint64_t ProofWanted(bool framesWait, bool groupSetWaits) const;
  // Whether a probe of `frames` stays within the read bound's most: what a
  // service that reads nothing is sent stays bounded.
  bool ProbeRoom(uint32_t frames) const {
    return window.Sent() + uint64_t(frames) * flow::kProbeFrameMostBytes - ledger.Read() <= flow::kReadMostBytes;
  }
  // The answers ahead of a new frame of `question`, and the bundles of the
  // probes (ProofLedger).
  uint32_t AnswersAhead(const FrameAnswer& question) const { return ledger.AnswersAhead(question); }
  bool Distrusts(uint16_t type) const { return ledger.Distrusts(type); }
  void OpenBundle(const FrameAnswer& question) { ledger.OpenBundle(question); }
  void CloseBundle(const FrameAnswer& question) { ledger.CloseBundle(question); }
  time_point LastAnswerAt() const { return ledger.LastAnswerAt(); }
  // The furthest an answer on its way may still prove, and when the newest
  // on its way turns late (time_point::max() while its system has not
  // taken it).
  uint64_t ProvableEnd() const { return ledger.ProvableEnd(); }
  // The bytes a second the service proved it reads, by an own proof; 0
  // until it has.
  double ProvedReadPace() const { return readBound.ProvedPace(); }
  // Whether a new frame of `question` would be answered as its own
  // (ProofLedger::IsClear).
  bool IsClear(const FrameAnswer& question) const { return ledger.IsClear(question); }
  time_point NewestLateAt() const { return ledger.NewestLateAt(); }
  // When a question on its way may turn late with nothing heard since: its
  // lateness, or, while its system has not taken it, the next look at what
  // the system took, from which lateness counts.
  time_point NextLateLook() const {
    const time_point late = ledger.NextLateUnheardAt();
    return ledger.AllTaken() ? late : std::min(late, window.NextTakenLook());
  }

  // ---- the ending and the service's standing
  // The user's commands sent that the service's system did not take, those
  // it took that the service did not show it read, and of these, those the
  // page shows carried out (a start, stop or delete came back in kind,
  // whoever gave it).
  uint32_t UserCommandsNotTaken() const { return userCommands.NotTaken(window.Taken()); }
  uint32_t UserCommandsTakenUnread() const { return userCommands.TakenUnread(window.Taken()); }
  uint32_t UserCommandsShownCarriedOut() const { return userCommands.CarriedOut(); }
  // Since when the service has answered nothing while the user's commands
  // wait unread: its last answer to this program, or the oldest of them
  // sent after it; time_point() while none waits.
  time_point ReadingNothingSince() const;

 private:
  // When the service's system counts as stalled, as things stand: it took
  // nothing for flow::kReadGrowAfter while bytes waited for it.
  time_point StallsAt() const;
  // The read mark moved: what follows it.
  void Proved(time_point now);

  ByteWindow window;
  ReadBound readBound;
  ProofLedger ledger;
  StatisticsGate gate;
  GroupSetPace groupSets;
  UserCommandsSent userCommands;
};
