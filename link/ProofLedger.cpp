#include "link/ProofLedger.h"

#include <algorithm>
#include <functional>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"

size_t ProofLedger::AnswerKeyHash::operator()(const AnswerKey& key) const {
  return std::hash<uint64_t>()(key.object) * 31 + size_t(key.type);
}

void ProofLedger::NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind) {
  ++framesSent;
  if (!expects) return;
  if (awaited.size() == flow::kMostAwaitedAnswers) DropOldest(false);
  const uint64_t sequence = EndSequence();
  awaited.push_back(Awaited{end, framesSent, expects, kind, 0, {}, false});
  Chain& chain = chains[KeyOf(expects)];
  if (chain.first == 0)
    chain.first = sequence;
  else
    awaited[size_t(chain.last - firstSequence)].nextSameAnswer = sequence;
  chain.last = sequence;
  if (kind == Kind::kStatistics) ++statisticsOnTheirWay;
}

void ProofLedger::NoteTaken(uint64_t offset, time_point now) {
  takenSequence = std::max(takenSequence, firstSequence);
  while (takenSequence < EndSequence()) {
    Awaited& frame = awaited[size_t(takenSequence - firstSequence)];
    if (frame.end > offset) break;
    frame.taken = now;
    ++takenSequence;
  }
}

uint64_t ProofLedger::OldestTaken(const AnswerKey& key) const {
  const auto found = chains.find(key);
  if (found == chains.end()) return 0;
  const uint64_t sequence = found->second.first;
  return At(sequence).taken != time_point() ? sequence : 0;
}

bool ProofLedger::NoteAnswer(const FrameAnswer& answer, time_point now) {
  if (!answer || awaited.empty()) return false;
  const AnswerKey key = KeyOf(answer);
  const uint64_t sequence = OldestTaken(key);
  if (sequence == 0) return false;
  ProveThrough(sequence, now);
  ForgetTakenAfterFirst(key);
  return true;
}

void ProofLedger::NoteReadThrough(uint64_t offset, time_point now) {
  if (offset <= read) return;
  read = offset;
  lastProof = now;
  while (!awaited.empty() && awaited.front().end <= offset) DropOldest(true);
}

void ProofLedger::Forget(Awaited& frame, bool proved) {
  if (frame.forgotten) return;
  frame.forgotten = true;
  const auto chain = chains.find(KeyOf(frame.expects));
  // A frame leaves its chain as its first: the oldest of a question goes
  // first, and ForgetTakenAfterFirst takes the others from the front too.
  if (frame.nextSameAnswer == 0)
    chains.erase(chain);
  else
    chain->second.first = frame.nextSameAnswer;
  if (frame.kind != Kind::kStatistics) return;
  --statisticsOnTheirWay;
  if (!proved) givenUp.push_back(uint32_t(frame.expects.object));
}

void ProofLedger::DropOldest(bool proved) {
  Forget(awaited.front(), proved);
  awaited.pop_front();
  ++firstSequence;
}

void ProofLedger::ProveThrough(uint64_t sequence, time_point now) {
  // The service reads its stream in order: what came before the frame it
  // answered was read too, answered or not.
  const Awaited& proved = At(sequence);
  read = std::max(read, proved.end);
  provedFrames = std::max(provedFrames, proved.frames);
  lastProof = now;
  while (!awaited.empty() && firstSequence < sequence) DropOldest(false);
  DropOldest(true);
}

void ProofLedger::ForgetTakenAfterFirst(const AnswerKey& key) {
  for (uint64_t sequence = OldestTaken(key); sequence != 0; sequence = OldestTaken(key)) {
    Awaited& frame = awaited[size_t(sequence - firstSequence)];
    if (frame.kind == Kind::kProbe) probeAnswered = true;
    Forget(frame, false);
  }
}

bool ProofLedger::AwaitsStatistics(uint32_t id) const { return chains.count(AnswerKey{kKRTMsgStatistics, id}) > 0; }

ProofLedger::time_point ProofLedger::LateAt(const Awaited& frame) {
  if (frame.taken == time_point()) return time_point::max();  // the system has yet to take it
  return frame.taken + flow::kAnswerLateAfter;
}

const ProofLedger::Awaited* ProofLedger::Newest() const {
  for (auto it = awaited.rbegin(); it != awaited.rend(); ++it) {
    if (!it->forgotten) return &*it;
  }
  return nullptr;
}

uint64_t ProofLedger::ProvableEnd(time_point now) const {
  const Awaited* newest = Newest();
  return newest && now < LateAt(*newest) ? newest->end : read;
}

ProofLedger::time_point ProofLedger::NewestLateAt() const {
  const Awaited* newest = Newest();
  return newest ? LateAt(*newest) : time_point::max();
}

ProofLedger::time_point ProofLedger::ReadingNothingSince() const {
  for (const Awaited& frame : awaited) {
    if (frame.forgotten) continue;
    if (frame.taken == time_point()) return time_point();
    return std::max(frame.taken, lastProof);
  }
  return time_point();
}

void ProofLedger::TakeGivenUp(std::vector<uint32_t>& ids) {
  ids.clear();
  ids.swap(givenUp);
}
