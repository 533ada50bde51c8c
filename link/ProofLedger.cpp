#include "link/ProofLedger.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"

size_t ProofLedger::AnswerKeyHash::operator()(const AnswerKey& key) const {
  return std::hash<uint64_t>()(key.object) * 31 + size_t(key.type);
}

void ProofLedger::NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind) {
  ++framesSent;
  if (!expects) return;
  if (awaited.size() == flow::kMostAwaitedAnswers) DropOldest(false, true);
  const uint64_t sequence = EndSequence();
  awaited.push_back(Awaited{end, framesSent, expects, kind, 0, {}});
  Chain& chain = chains[KeyOf(expects)];
  if (chain.first == 0)
    chain.first = sequence;
  else
    At(chain.last).nextSameAnswer = sequence;
  chain.last = sequence;
  if (kind == Kind::kStatistics) ++statisticsOnTheirWay;
}

void ProofLedger::NoteTaken(uint64_t offset, time_point now) {
  takenSequence = std::max(takenSequence, firstSequence);
  while (takenSequence < EndSequence()) {
    Awaited& frame = At(takenSequence);
    if (frame.end > offset) break;
    frame.taken = now;
    ++takenSequence;
  }
}

ProofLedger::time_point ProofLedger::LateAt(const Awaited& frame, double bytesPerSecond) const {
  if (frame.taken == time_point()) return time_point::max();  // the system has yet to take it
  // What the service had to read up to its end, at the pace it proved.
  const double seconds = double(frame.end - std::min(frame.end, read)) / std::max(bytesPerSecond, 1.0);
  const auto reading = std::chrono::duration<double>(std::min(seconds, 1e6));
  return frame.taken + std::max<FlowClock::duration>(flow::kAnswerLateAfter,
                                                     std::chrono::duration_cast<FlowClock::duration>(reading));
}

void ProofLedger::NoteLate(time_point now, double bytesPerSecond) {
  // The frames turn late in stream order: each was taken no earlier and
  // ends further than the one before it.
  pace = bytesPerSecond;
  lateSequence = std::max(lateSequence, firstSequence);
  while (lateSequence < takenSequence) {
    const Awaited& frame = At(lateSequence);
    if (LateAt(frame, bytesPerSecond) > now) return;
    if (frame.kind == Kind::kStatistics) askAgain.push_back(uint32_t(frame.expects.object));
    ++lateSequence;
  }
}

bool ProofLedger::NoteAnswer(const FrameAnswer& answer, time_point now) {
  if (!answer) return false;
  const auto found = chains.find(KeyOf(answer));
  if (found == chains.end()) return false;
  Chain& chain = found->second;
  chain.answered = now;
  if (chain.lost > 0) {
    // The answer of a frame forgotten for want of room, as far as anyone
    // can tell: it proves nothing newer.
    --chain.lost;
    if (chain.lost == 0 && chain.first == 0) chains.erase(found);
    lastAnswer = now;
    return false;
  }
  if (chain.first == 0 || At(chain.first).taken == time_point()) return false;
  ProveThrough(chain.first);
  lastAnswer = now;
  return true;
}

void ProofLedger::NoteReadThrough(uint64_t offset, time_point now) {
  if (offset <= read) return;
  read = offset;
  lastAnswer = now;
  while (!awaited.empty() && awaited.front().end <= offset) DropOldest(true, false);
}

void ProofLedger::DropOldest(bool proved, bool roomWanted) {
  const Awaited& frame = awaited.front();
  const auto chain = chains.find(KeyOf(frame.expects));
  // A frame leaves its chain as its first: frames leave the ledger oldest
  // first.
  chain->second.first = frame.nextSameAnswer;
  if (chain->second.first == 0) chain->second.last = 0;
  if (roomWanted) ++chain->second.lost;
  if (chain->second.first == 0 && chain->second.lost == 0) chains.erase(chain);
  if (frame.kind == Kind::kStatistics) {
    --statisticsOnTheirWay;
    // A late one's group was handed out when it turned late.
    if (!proved && !IsLate(firstSequence)) askAgain.push_back(uint32_t(frame.expects.object));
  }
  awaited.pop_front();
  ++firstSequence;
}

void ProofLedger::ProveThrough(uint64_t sequence) {
  // The service reads its stream in order: what came before the frame it
  // answered was read too, answered or not.
  const Awaited& proved = At(sequence);
  read = std::max(read, proved.end);
  provedFrames = std::max(provedFrames, proved.frames);
  while (firstSequence < sequence) DropOldest(false, false);
  DropOldest(true, false);
}

bool ProofLedger::Awaits(const FrameAnswer& question) const {
  const auto found = chains.find(KeyOf(question));
  return found != chains.end() && found->second.first != 0;
}

uint64_t ProofLedger::OldestAwaitedEnd(const FrameAnswer& question) const {
  const auto found = chains.find(KeyOf(question));
  return found == chains.end() || found->second.first == 0 ? 0 : At(found->second.first).end;
}

bool ProofLedger::MayAsk(const FrameAnswer& question, time_point now) const {
  const auto found = chains.find(KeyOf(question));
  if (found == chains.end() || found->second.first == 0) return true;
  const Chain& chain = found->second;
  // An answer of the question may have been the newest frame's own: it is
  // given its while again.
  return IsLate(chain.last) && (chain.answered == time_point() || now - chain.answered >= flow::kAnswerLateAfter);
}

bool ProofLedger::NewestBringsAProof() const {
  if (awaited.empty() || IsLate(EndSequence() - 1)) return false;
  const Awaited& newest = awaited.back();
  const time_point answered = chains.find(KeyOf(newest.expects))->second.answered;
  return newest.taken == time_point() || answered < newest.taken;
}

ProofLedger::time_point ProofLedger::NewestLateAt() const {
  return NewestBringsAProof() ? LateAt(awaited.back(), pace) : time_point::max();
}

uint64_t ProofLedger::ProvableEnd() const { return NewestBringsAProof() ? awaited.back().end : read; }

void ProofLedger::TakeAskAgain(std::vector<uint32_t>& ids) {
  ids.clear();
  ids.swap(askAgain);
}
