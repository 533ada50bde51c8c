#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "link/FlowClock.h"
#include "link/FrameProof.h"

// What the service proved it read of a connection's stream (the read mark of
// link/FlowRules.h), kept in this one place. Each frame sent that expects an
// answer waits here until an answer proves it read, or a frame sent after it
// is proved (the service reads its stream in order: it read past it).
//
// The frames that expect the same answer (its message type and object) ask
// one question, and an answer cannot tell which of them it answers. So the
// answers of a question are counted against its frames in stream order: an
// answer proves the oldest frame of the question that no answer counted yet,
// and with it everything sent before, never a newer one. A question may owe
// answers: a frame of it that left unanswered (read past, or forgotten for
// want of room) may still be answered, however late or out of order, and
// the next answer is counted as that one, proving nothing newer. Where the
// service lost an answer, every later proof of the question lags a frame
// behind for good; it never runs ahead of what was read.
//
// Only a proof that cannot lag shows when the service read its frame: it is
// "own", and only own proofs measure how the service reads (ReadBound). A
// frame sent while its question had no answer ahead of it (nothing owed,
// nothing on its way) proves itself own. A question with answers ahead
// still gives one: a bundle of as many frames of it as it has answers
// ahead, and one more, sent together (OpenBundle), is answered at least
// once after every answer ahead, and that answer proves the bundle's first
// frame, read with the rest of the bundle. So a question never runs out of
// own proofs, whatever the service lost: it only costs more frames, one
// more for each answer lost for good, and a frame of it sent after the
// bundle makes that proof lag. The probes ask the cheapest (Probes).
//
// An answer counted against no frame (its question has nothing owed and
// nothing on its way) is nobody's here: a duplicate, or another
// controller's answer that the service passed on. From then on no answer of
// its type proves anything on this connection, nor counts as heard, and a
// frame that asks for one is no question here: one of another controller's
// could stand for one of ours. An answer about a frame still in this
// computer proves nothing.
//
// A frame is late once the service's proved pace and answer delay gave it
// time to read and answer it, flow::kAnswerLateAfter at the least after its
// system took it. A new frame of a question waits while one is on its way,
// unless the newest is late, the service answered something since, and no
// answer of the question came for a while (MayAsk): a late statistics
// request's group may be asked again (TakeAskAgain). Late frames stay until
// answered or read past, and count as on their way all the same
// (StatisticsOnTheirWay): what a service reads and does not answer for a
// while is bounded.
//
// Owned by the connection thread; no lock. Times are passed in.
class ProofLedger {
 public:
  using time_point = FlowClock::time_point;

  // What a frame is, for the ending's count and the statistics' rules.
  enum class Kind : uint8_t { kUserCommand, kStatistics, kProbe, kOther };

  // What an answer proved.
  struct Proof {
    // The read mark moved to `end`, where the frame proved ends; `own`: the
    // proof cannot lag (it is its frame's own answer, or a bundle's).
    bool proved = false;
    bool own = false;
    // Frames before it were read past unanswered: their answers were lost
    // or are late, and the time since was not all reading.
    bool readPastUnanswered = false;
    uint64_t end = 0;
    // When the service's system took the frame proved, and whether little
    // was unproved ahead of it when it left (ReadBound::Roomy), so
    // that the time to its proof is the service's answer delay, not its
    // reading of a backlog.
    time_point taken{};
    bool sentRoomy = false;
    // The answer was counted against a question asked here: the service
    // answered (`matched`); the end of the newest frame of it that the
    // service's system had taken: the service answered about it, proved or
    // not (0 for none).
    bool matched = false;
    uint64_t heardEnd = 0;
    explicit operator bool() const { return proved; }
  };

  ProofLedger() = default;
  ProofLedger(const ProofLedger&) = delete;
  ProofLedger& operator=(const ProofLedger&) = delete;

  // A frame was sent, ending at `end` in the stream; `expects` proves it
  // read; `roomy`: little was unproved ahead of it (Proof::sentRoomy).
  void NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind, bool roomy = false);
  // The frames of `question` sent from here to CloseBundle go together as
  // one bundle: where they are one more than its answers ahead
  // (AnswersAhead) or more, the answer counted against the first proves it
  // as its own.
  void OpenBundle(const FrameAnswer& question);
  void CloseBundle(const FrameAnswer& question);
  // The service's system has taken the stream up to `offset`, as read at `now`.
  void NoteTaken(uint64_t offset, time_point now);
  // The frames on their way that turned late by `now`, the service reading
  // `bytesPerSecond` and answering `answerDelay` after it read, as it proved.
  void NoteLate(time_point now, double bytesPerSecond, FlowClock::duration answerDelay = {});
  // The service sent `answer`.
  Proof NoteAnswer(const FrameAnswer& answer, time_point now);
  // The service proved everything up to `offset` read by other means (it
  // closed the connection once it had read the goodbye that ends there).
  void NoteReadThrough(uint64_t offset, time_point now);

  uint64_t Read() const { return read; }
  // Frames of every kind sent and proved read, counted since the connection began.
  uint64_t ProvedFrames() const { return provedFrames; }
  // Statistics requests on their way, late or not; none once their answers
  // prove nothing here (Distrusts).
  size_t StatisticsOnTheirWay() const;
  // Whether a frame of `question` is on its way, and whether a new one may
  // go at `now`: none is, or the newest is late, the service answered
  // something since its system took it, and no answer of the question came
  // for flow::kAnswerLateAfter.
  bool Awaits(const FrameAnswer& question) const;
  bool MayAsk(const FrameAnswer& question, time_point now) const;
  // The answers counted before a new frame of `question` would be: those
  // it owes and its frames on their way. 0: the question is clear, a new
  // frame's answer can only be its own.
  uint32_t AnswersAhead(const FrameAnswer& question) const;
  bool IsClear(const FrameAnswer& question) const { return AnswersAhead(question) == 0; }
  // Whether answers of `type` prove nothing here: one came that nobody here
  // asked for.
  bool Distrusts(uint16_t type) const;
  // Whether the newest frame of `question` on its way is yet to turn late
  // (then its statistics request's group is handed out: TakeAskAgain).
  bool TurnsLateLater(const FrameAnswer& question) const;
  // Where the oldest frame of `question` on its way ends in the stream, which
  // its next answer proves read unless the question owes one; 0 for none.
  uint64_t OldestAwaitedEnd(const FrameAnswer& question) const;
  // The furthest an answer on its way will prove as its own: where the
  // newest frame on its way ends its question's own bundle (one frame, or
  // more) that is not late, the end of the bundle's first; Read() otherwise.
  uint64_t ProvableEnd() const;
  // When the newest frame on its way turns late, as NoteLate last saw the
  // pace (time_point::max() while it is not taken, or late already).
  time_point NewestLateAt() const;
  // When the service last answered a frame of ours; time_point() before.
  time_point LastAnswerAt() const { return lastAnswer; }
  // Whether a frame on its way turned late and the service has answered
  // nothing since the newest such was taken: it may be reading nothing, or
  // answering nothing it reads, and only something sent anew tells when it
  // answers again.
  bool LateAndUnheard() const;
  // When that may come to be by time alone: the moment the first frame on
  // its way that the service's system took after its last answer turns
  // late; time_point::max() for none.
  time_point NextLateUnheardAt() const;
  // Whether the service's system has taken every frame on its way.
  bool AllTaken() const { return takenSequence >= EndSequence(); }
  // Moves into `ids` (cleared first) the groups of the statistics requests
  // (a probe's too) that were read past unanswered or turned late since the
  // last call: they may be asked again.
  void TakeAskAgain(std::vector<uint32_t>& ids);

 private:
  // One frame on its way that expects an answer. The frames of one question
  // are chained in stream order (`nextSameAnswer`, by sequence).
  struct Awaited {
    uint64_t end = 0;
    uint64_t frames = 0;  // sent up to and with it
    FrameAnswer expects;
    Kind kind = Kind::kOther;
    bool roomy = false;
    uint64_t nextSameAnswer = 0;
    time_point taken{};  // time_point() while the service's system has not taken it
  };
  // The frames of one question on their way, oldest first, how many, the
  // answers it owes (frames that left unanswered: read past, or forgotten
  // for want of room), and when it was last answered. `ownFirst`: the
  // frame whose answer will be its own (the first of a bundle, or a frame
  // sent with nothing ahead), `ownLast` the bundle's last; 0 for none: a
  // frame of the question sent after the bundle makes its proof lag. While
  // a bundle is being sent (`bundling`), the answers it needs ahead of the
  // first's own and its frames so far.
  struct Chain {
    uint64_t first = 0;
    uint64_t last = 0;
    uint32_t waiting = 0;
    uint32_t owed = 0;
    uint64_t ownFirst = 0;
    uint64_t ownLast = 0;
    bool bundling = false;
    uint32_t bundleNeeds = 0;
    uint32_t bundleSent = 0;
    time_point answered{};
  };
  struct AnswerKey {
    uint16_t type = 0;
    uint64_t object = 0;
    bool operator==(const AnswerKey& other) const { return type == other.type && object == other.object; }
  };
  struct AnswerKeyHash {
    size_t operator()(const AnswerKey& key) const;
  };
  static AnswerKey KeyOf(const FrameAnswer& answer) { return {answer.type, answer.object}; }
  const Chain* ChainOf(const FrameAnswer& question) const;

  const Awaited& At(uint64_t sequence) const { return awaited[size_t(sequence - firstSequence)]; }
  Awaited& At(uint64_t sequence) { return awaited[size_t(sequence - firstSequence)]; }
  uint64_t EndSequence() const { return firstSequence + awaited.size(); }
  bool IsLate(uint64_t sequence) const { return sequence < lateSequence; }
  // Where the newest frame on its way ends an own bundle that may still
  // prove its first: that first's sequence; 0 for none.
  uint64_t NewestOwnBundle() const;
  // A statistics request's, a probe's among them: the page's request for
  // its group merged into it waits for its answer, or for it to turn late
  // or be read past.
  static bool AsksStatistics(const Awaited& frame);
  // When `frame` turns late at the pace last given.
  time_point LateAt(const Awaited& frame) const;
  // Drops the oldest frame on its way, proved read (`proved`) or not: read
  // past, or forgotten for want of room, its question then owes its answer.
  void DropOldest(bool proved);
  // Proves the frame `sequence` and all before it; whether any frame
  // before it was read past unanswered.
  bool ProveThrough(uint64_t sequence);
  // A question that owes answers and has nothing on its way is kept until
  // they come; past flow::kMostOwingQuestions of them the oldest is
  // forgotten.
  void NoteOwingOnly(const AnswerKey& key);
  void ForgetOldOwing();

  std::deque<Awaited> awaited;
  uint64_t firstSequence = 1;  // of awaited.front()
  uint64_t takenSequence = 1;  // the first frame on its way not taken yet
  uint64_t lateSequence = 1;   // the first frame on its way not late yet
  std::unordered_map<AnswerKey, Chain, AnswerKeyHash> chains;
  // The questions that owed answers with nothing on their way, oldest first
  // (some of them may have been asked or answered since).
  std::deque<AnswerKey> owingOrder;
  // The answer types that came unasked here: a bit each, by type.
  std::vector<bool> distrusted;
  size_t statisticsOnTheirWay = 0;
  uint64_t framesSent = 0;
  uint64_t provedFrames = 0;
  uint64_t read = 0;
  time_point lastAnswer{};
  // As NoteLate was last given them.
  double pace = 0;
  FlowClock::duration answerDelay{};
  std::vector<uint32_t> askAgain;
};
