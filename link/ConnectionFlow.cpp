#include "link/ConnectionFlow.h"

#include <algorithm>

#include "link/FlowRules.h"

void ConnectionFlow::NoteSent(uint64_t end, const FrameAnswer& expects, const FrameAnswer& shownBy, Kind kind,
                              time_point now) {
  // Whether little is unproved ahead of it, as it leaves.
  const bool roomy = readBound.Roomy();
  window.NoteSent(end, now);
  readBound.NoteSent(end, bool(expects), now);
  ledger.NoteSent(end, expects, kind, roomy);
  if (kind == Kind::kUserCommand) {
    userCommands.NoteSent(end, shownBy, now);
    gate.NoteUserCommand(end);
  }
  if (kind == Kind::kStatistics) gate.NoteStatisticsSent();
}

void ConnectionFlow::NoteTaken(uint64_t offset, time_point now) {
  window.NoteTaken(offset, now);
  ledger.NoteTaken(window.Taken(), now);
  ledger.NoteLate(now, readBound.Pace(), readBound.AnswerDelay());
  groupSets.NoteTaken(window.Taken(), now);
}

ProofLedger::Proof ConnectionFlow::NoteAnswer(const FrameAnswer& answer, time_point now) {
  const ProofLedger::Proof proof = ledger.NoteAnswer(answer, now);
  if (proof.heardEnd != 0) readBound.NoteHeard(proof.heardEnd, now);
  if (!proof) return proof;
  readBound.NoteProved(proof, now);
  Proved(now);
  return proof;
}

bool ConnectionFlow::NoteCarriedOut(const FrameAnswer& shown) {
  return userCommands.NoteCarriedOut(shown, window.Taken());
}

void ConnectionFlow::NoteReadThrough(uint64_t offset, time_point now) {
  ledger.NoteReadThrough(std::min(offset, window.Sent()), now);
  readBound.NoteReadThrough(ledger.Read(), now);
  Proved(now);
}

void ConnectionFlow::Proved(time_point now) {
  gate.NoteAnswerDelay(readBound.AnswerDelay());
  gate.NoteProvedFrames(ledger.ProvedFrames(), now);
  userCommands.NoteRead(ledger.Read());
}

FlowMoment ConnectionFlow::ReadRoom(bool command) const {
  if (command ? readBound.AdmitsCommand() : readBound.Admits()) return FlowMoment::Open();
  return FlowMoment::ShutUntil(readBound.NextGrowth(StallsAt()));
}

FlowMoment ConnectionFlow::StatisticsRoom(time_point now) {
  return gate.Room(ledger.StatisticsOnTheirWay(), ledger.Read(), now);
}

ConnectionFlow::time_point ConnectionFlow::StallsAt() const {
  const time_point since = window.TakingNothingSince();
  return since == time_point() ? time_point::max() : since + flow::kReadGrowAfter;
}

void ConnectionFlow::Follow(bool blockedOnRead, time_point now) { readBound.Follow(blockedOnRead, StallsAt(), now); }

uint64_t ConnectionFlow::ProofWanted(bool framesWait, bool groupSetWaits) const {
  const uint64_t read = ledger.Read();
  uint64_t wanted = 0;
  // A mark already proved wants nothing.
  const auto want = [&wanted, read](uint64_t offset) {
    if (offset > read) wanted = wanted == 0 ? offset : std::min(wanted, offset);
  };
  // Frames wait on the read bound, or will: a proof of all but the last half
  // of the bound, so that it comes back while that half is read.
  if (framesWait) want(window.Sent() - std::min(window.Sent(), readBound.Limit() / 2) + 1);
  // Half of what the gate lets be on their way is: a proof that reads past
  // them comes back while the other half leaves (requests whose answers
  // lag prove nothing of their own).
  if (HalfTheStatisticsOnTheirWay()) want(read + 1);
  // Heard again, the late questions are asked again.
  if (ledger.LateAndUnheard()) want(read + 1);
  // The user's commands are shown read, so that an ending counts them right.
  if (userCommands.Unread() > 0) want(userCommands.LastEnd());
  if (groupSetWaits && groupSets.LastEnd() > read) want(groupSets.LastEnd());
  return wanted;
}

ConnectionFlow::time_point ConnectionFlow::ReadingNothingSince() const {
  // A start, stop or delete in kind may be another controller's, relayed:
  // only an answer to this program counts.
  if (userCommands.Unread() == 0) return time_point();
  return std::max(ledger.LastAnswerAt(), userCommands.OldestSentAt());
}
