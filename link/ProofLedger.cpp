#include "link/ProofLedger.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"

bool ProofLedger::AsksStatistics(const Awaited& frame) { return frame.expects.type == kKRTMsgStatistics; }

size_t ProofLedger::AnswerKeyHash::operator()(const AnswerKey& key) const {
  return std::hash<uint64_t>()(key.object) * 31 + size_t(key.type);
}

const ProofLedger::Chain* ProofLedger::ChainOf(const FrameAnswer& question) const {
  const auto found = chains.find(KeyOf(question));
  return found == chains.end() ? nullptr : &found->second;
}

bool ProofLedger::Distrusts(uint16_t type) const { return type < distrusted.size() && distrusted[type]; }

size_t ProofLedger::StatisticsOnTheirWay() const { return Distrusts(kKRTMsgStatistics) ? 0 : statisticsOnTheirWay; }

void ProofLedger::NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind, bool roomy) {
  ++framesSent;
  // An answer that another controller's could stand for is no question.
  if (!expects || Distrusts(expects.type)) return;
  if (awaited.size() == flow::kMostAwaitedAnswers) DropOldest(false);
  const uint64_t sequence = EndSequence();
  awaited.push_back(Awaited{end, framesSent, expects, kind, roomy, 0, {}});
  Chain& chain = chains[KeyOf(expects)];
  if (chain.bundling) {
    // The first of the bundle is its own once the bundle is whole.
    if (chain.bundleSent++ == 0) chain.ownFirst = sequence;
    chain.ownLast = sequence;
  } else if (chain.waiting == 0 && chain.owed == 0) {
    chain.ownFirst = chain.ownLast = sequence;  // nothing ahead of it
  } else {
    chain.ownFirst = chain.ownLast = 0;  // a bundle's proof now lags
  }
  ++chain.waiting;
  if (chain.first == 0)
    chain.first = sequence;
  else
    At(chain.last).nextSameAnswer = sequence;
  chain.last = sequence;
  if (kind == Kind::kStatistics) ++statisticsOnTheirWay;
}

void ProofLedger::OpenBundle(const FrameAnswer& question) {
  if (!question || Distrusts(question.type)) return;
  Chain& chain = chains[KeyOf(question)];
  chain.bundling = true;
  chain.bundleNeeds = chain.owed + chain.waiting + 1;
  chain.bundleSent = 0;
}

void ProofLedger::CloseBundle(const FrameAnswer& question) {
  const auto found = chains.find(KeyOf(question));
  if (found == chains.end() || !found->second.bundling) return;
  Chain& chain = found->second;
  chain.bundling = false;
  // Fewer than it needs: the answer counted against its first may be a
  // later frame's.
  if (chain.bundleSent < chain.bundleNeeds) chain.ownFirst = chain.ownLast = 0;
  if (chain.first == 0 && chain.owed == 0) chains.erase(found);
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

ProofLedger::time_point ProofLedger::LateAt(const Awaited& frame) const {
  if (frame.taken == time_point()) return time_point::max();  // the system has yet to take it
  // What the service had to read up to its end, at the pace it proved, and
  // the while it takes to answer what it read.
  const double seconds = double(frame.end - std::min(frame.end, read)) / std::max(pace, 1.0);
  const auto reading = std::chrono::duration<double>(std::min(seconds, 1e6));
  return frame.taken +
         std::max<FlowClock::duration>(flow::kAnswerLateAfter,
                                       std::chrono::duration_cast<FlowClock::duration>(reading) + answerDelay);
}

void ProofLedger::NoteLate(time_point now, double bytesPerSecond, FlowClock::duration delay) {
  // The frames turn late in stream order: each was taken no earlier and
  // ends further than the one before it.
  pace = bytesPerSecond;
  answerDelay = delay;
  lateSequence = std::max(lateSequence, firstSequence);
  while (lateSequence < takenSequence) {
    const Awaited& frame = At(lateSequence);
    if (LateAt(frame) > now) return;
    if (AsksStatistics(frame)) askAgain.push_back(uint32_t(frame.expects.object));
    ++lateSequence;
  }
}

ProofLedger::Proof ProofLedger::NoteAnswer(const FrameAnswer& answer, time_point now) {
  Proof proof;
  if (!answer || Distrusts(answer.type)) return proof;
  const auto found = chains.find(KeyOf(answer));
  if (found == chains.end()) {
    // Counted against no frame of ours: from now on none of its kind tells
    // what the service read.
    if (distrusted.size() <= answer.type) distrusted.resize(size_t(answer.type) + 1);
    distrusted[answer.type] = true;
    return proof;
  }
  Chain& chain = found->second;
  // About a frame still in this computer, nothing owed: nobody's here.
  if (chain.owed == 0 && (chain.first == 0 || At(chain.first).taken == time_point())) return proof;
  chain.answered = now;
  lastAnswer = now;
  proof.matched = true;
  if (chain.last != 0 && At(chain.last).taken != time_point()) proof.heardEnd = At(chain.last).end;
  if (chain.owed > 0) {
    // As far as anyone can tell, the answer of a frame that left
    // unanswered: it proves nothing newer.
    --chain.owed;
    if (chain.owed == 0 && chain.first == 0) chains.erase(found);
    return proof;
  }
  if (At(chain.first).taken == time_point()) return proof;
  const Awaited& frame = At(chain.first);
  proof.proved = true;
  proof.own = chain.first == chain.ownFirst;
  proof.end = frame.end;
  proof.taken = frame.taken;
  proof.sentRoomy = frame.roomy;
  proof.readPastUnanswered = ProveThrough(chain.first);
  return proof;
}

void ProofLedger::NoteReadThrough(uint64_t offset, time_point now) {
  if (offset <= read) return;
  read = offset;
  lastAnswer = now;
  while (!awaited.empty() && awaited.front().end <= offset) DropOldest(true);
}

void ProofLedger::DropOldest(bool proved) {
  const uint64_t sequence = firstSequence;
  const Awaited& frame = awaited.front();
  const auto found = chains.find(KeyOf(frame.expects));
  Chain& chain = found->second;
  // A frame leaves its chain as its first: frames leave the ledger oldest
  // first.
  chain.first = frame.nextSameAnswer;
  --chain.waiting;
  if (chain.first == 0) chain.last = 0;
  if (!proved) ++chain.owed;
  // An own bundle whose first is gone proves nothing more as its own.
  if (chain.ownFirst == sequence) chain.ownFirst = chain.ownLast = 0;
  if (chain.first == 0 && !chain.bundling) {
    if (chain.owed == 0)
      chains.erase(found);
    else
      NoteOwingOnly(found->first);
  }
  if (frame.kind == Kind::kStatistics) --statisticsOnTheirWay;
  // Handed out again though it was when it turned late: a request merged
  // into it since waits for this.
  if (AsksStatistics(frame) && !proved) askAgain.push_back(uint32_t(frame.expects.object));
  awaited.pop_front();
  ++firstSequence;
}

bool ProofLedger::ProveThrough(uint64_t sequence) {
  // The service reads its stream in order: what came before the frame it
  // answered was read too, answered or not.
  const Awaited& proved = At(sequence);
  read = std::max(read, proved.end);
  provedFrames = std::max(provedFrames, proved.frames);
  const bool readPast = firstSequence < sequence;
  while (firstSequence < sequence) DropOldest(false);
  DropOldest(true);
  return readPast;
}

void ProofLedger::NoteOwingOnly(const AnswerKey& key) {
  owingOrder.push_back(key);
  if (chains.size() > flow::kMostAwaitedAnswers + flow::kMostOwingQuestions) ForgetOldOwing();
  // The order keeps questions that were asked or answered since: it is
  // made anew once they outnumber those it keeps.
  if (owingOrder.size() > 2 * flow::kMostOwingQuestions) {
    std::deque<AnswerKey> kept;
    for (const AnswerKey& owing : owingOrder) {
      const auto found = chains.find(owing);
      if (found != chains.end() && found->second.first == 0) kept.push_back(owing);
    }
    owingOrder.swap(kept);
  }
}

void ProofLedger::ForgetOldOwing() {
  // An answer of a question forgotten here that comes later comes unasked,
  // unless the question was asked again meanwhile: then it proves that
  // frame, though it may be the old one's. So many questions owing at once
  // are a service that lost tens of thousands of answers.
  while (!owingOrder.empty() && chains.size() > flow::kMostAwaitedAnswers + flow::kMostOwingQuestions) {
    const auto found = chains.find(owingOrder.front());
    owingOrder.pop_front();
    if (found != chains.end() && found->second.first == 0) chains.erase(found);
  }
}

bool ProofLedger::Awaits(const FrameAnswer& question) const {
  const Chain* chain = ChainOf(question);
  return chain && chain->first != 0;
}

uint32_t ProofLedger::AnswersAhead(const FrameAnswer& question) const {
  const Chain* chain = ChainOf(question);
  return chain ? chain->owed + chain->waiting : 0;
}

bool ProofLedger::TurnsLateLater(const FrameAnswer& question) const {
  const Chain* chain = ChainOf(question);
  return chain && chain->first != 0 && !IsLate(chain->last);
}

uint64_t ProofLedger::OldestAwaitedEnd(const FrameAnswer& question) const {
  const Chain* chain = ChainOf(question);
  return !chain || chain->first == 0 ? 0 : At(chain->first).end;
}

bool ProofLedger::MayAsk(const FrameAnswer& question, time_point now) const {
  const Chain* chain = ChainOf(question);
  if (!chain || chain->first == 0) return true;
  // An answer of the question may have been the newest frame's own: it is
  // given its while again. A service that has answered nothing since the
  // newest was taken is called (Probes), not asked again and again: a slow
  // reader would find its buffer filled with the same question.
  // An answer handled at the moment its frame was found taken came after
  // it: what the system took is read before the answers of a pass.
  const Awaited& newest = At(chain->last);
  return IsLate(chain->last) && lastAnswer != time_point() && lastAnswer >= newest.taken &&
         (chain->answered == time_point() || now - chain->answered >= flow::kAnswerLateAfter);
}

uint64_t ProofLedger::NewestOwnBundle() const {
  const uint64_t newest = EndSequence() - 1;
  if (awaited.empty() || IsLate(newest)) return 0;
  const Chain& chain = chains.find(KeyOf(awaited.back().expects))->second;
  return chain.ownLast == newest && !chain.bundling ? chain.ownFirst : 0;
}

ProofLedger::time_point ProofLedger::NewestLateAt() const {
  return NewestOwnBundle() != 0 ? LateAt(awaited.back()) : time_point::max();
}

uint64_t ProofLedger::ProvableEnd() const {
  const uint64_t first = NewestOwnBundle();
  return first != 0 ? std::max(read, At(first).end) : read;
}

bool ProofLedger::LateAndUnheard() const {
  if (lateSequence <= firstSequence) return false;
  return lastAnswer < At(std::min(lateSequence, EndSequence()) - 1).taken;
}

ProofLedger::time_point ProofLedger::NextLateUnheardAt() const {
  const uint64_t from = std::max(lateSequence, firstSequence);
  if (from >= takenSequence) return time_point::max();
  // Taken in stream order: the first taken after the last answer.
  const auto begin = awaited.begin() + std::ptrdiff_t(from - firstSequence);
  const auto end = awaited.begin() + std::ptrdiff_t(takenSequence - firstSequence);
  const auto first =
      std::partition_point(begin, end, [this](const Awaited& frame) { return frame.taken <= lastAnswer; });
  return first == end ? time_point::max() : LateAt(*first);
}

void ProofLedger::TakeAskAgain(std::vector<uint32_t>& ids) {
  ids.clear();
  ids.swap(askAgain);
}
