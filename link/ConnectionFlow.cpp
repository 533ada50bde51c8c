#include "link/ConnectionFlow.h"

#include <algorithm>

void ConnectionFlow::NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind, time_point now) {
  window.NoteSent(end, now);
  readBound.NoteSent(end, now);
  ledger.NoteSent(end, expects, kind);
  if (kind == Kind::kUserCommand) {
    userCommandEnds.push_back(end);
    gate.NoteUserCommand(end);
  }
}

void ConnectionFlow::NoteTaken(uint64_t offset, time_point now) {
  window.NoteTaken(offset, now);
  ledger.NoteTaken(window.Taken(), now);
  groupSets.NoteTaken(window.Taken(), now);
}

bool ConnectionFlow::NoteAnswer(const FrameAnswer& answer, time_point now) {
  if (!ledger.NoteAnswer(answer, now)) return false;
  Proved(now);
  return true;
}

void ConnectionFlow::NoteReadThrough(uint64_t offset, time_point now) {
  ledger.NoteReadThrough(std::min(offset, window.Sent()), now);
  Proved(now);
}

void ConnectionFlow::Proved(time_point now) {
  const uint64_t read = ledger.Read();
  readBound.NoteProved(read, now);
  gate.NoteProvedFrames(ledger.ProvedFrames(), now);
  probes.NoteProved(read, ledger.TakeProbeAnswered());
  while (!userCommandEnds.empty() && userCommandEnds.front() <= read) userCommandEnds.pop_front();
}

void ConnectionFlow::Follow(bool blockedOnRead, time_point now) {
  // The service's system took nothing for as long as the bound's while:
  // more room would only wait in this computer.
  const time_point since = window.TakingNothingSince();
  const bool stalled = since != time_point() && now - since >= flow::kReadGrowAfter;
  readBound.Follow(blockedOnRead, stalled, now);
}

uint64_t ConnectionFlow::ProofWanted(bool framesWait, bool groupSetWaits) const {
  const uint64_t read = ledger.Read();
  uint64_t wanted = 0;
  const auto want = [&wanted](uint64_t offset) { wanted = wanted == 0 ? offset : std::min(wanted, offset); };
  // Frames wait on the read bound, or will: a proof of all but the last half
  // of the bound, so that it comes back while that half is read.
  if (framesWait) want(window.Sent() - std::min(window.Sent(), readBound.Limit() / 2) + 1);
  if (ledger.StatisticsOnTheirWay() > 0) want(read + 1);
  // The user's commands are shown read, so that an ending counts them right.
  if (!userCommandEnds.empty()) want(userCommandEnds.back());
  if (groupSetWaits && groupSets.LastEnd() > read) want(groupSets.LastEnd());
  return wanted;
}

bool ConnectionFlow::WantsProbe(bool framesWait, bool groupSetWaits, time_point now) const {
  const uint64_t wanted = ProofWanted(framesWait, groupSetWaits);
  return wanted != 0 && probes.MayGo(now) && ledger.ProvableEnd(now) < wanted;
}

ConnectionFlow::time_point ConnectionFlow::NextProbeAt(bool framesWait, bool groupSetWaits, time_point now) const {
  const uint64_t wanted = ProofWanted(framesWait, groupSetWaits);
  if (wanted == 0) return time_point::max();
  if (ledger.ProvableEnd(now) < wanted) return std::max(now, probes.NextAt());
  // An answer on its way brings the proof unless it turns late, counted from
  // when the service's system took its frame: until then, that is looked for.
  const time_point late = ledger.NewestLateAt();
  if (late == time_point::max()) return window.NextTakenLook();
  return std::max(late, probes.NextAt());
}

void ConnectionFlow::NoteProbeSent(uint64_t end, time_point now) { probes.NoteSent(end, now); }

uint32_t ConnectionFlow::UserCommandsNotTaken() const {
  // The ends rise along the stream: those past what was taken are at the back.
  const auto firstNotTaken = std::upper_bound(userCommandEnds.begin(), userCommandEnds.end(), window.Taken());
  return uint32_t(userCommandEnds.end() - firstNotTaken);
}

uint32_t ConnectionFlow::UserCommandsTakenUnread() const { return UserCommandsUnread() - UserCommandsNotTaken(); }

ConnectionFlow::time_point ConnectionFlow::ReadingNothingSince() const {
  const time_point system = window.TakingNothingSince();
  const time_point program = ledger.ReadingNothingSince();
  if (system == time_point()) return program;
  if (program == time_point()) return system;
  return std::min(system, program);
}
