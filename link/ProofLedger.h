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
// one question. A question may owe answers: a frame of it that left
// unanswered, read past or forgotten for want of room, may still be
// answered late, and that answer cannot be told from a newer frame's. So an
// answer of a question that owes one is taken as the owed one and proves
// nothing newer; else it proves the oldest frame of the question on its
// way that the service's system has taken, and with it everything sent
// before, never a newer one. Where the service lost an answer, the next one
// proves a frame a round older than the one it answered: that proof lags,
// it never runs ahead of what was read. Only an answer that can be nobody's
// but its frame's own (its question has no other frame on its way and owes
// nothing) shows when the service read that frame: such a proof is "own",
// and only own proofs measure how the service reads (ReadBound). A question
// that lags gets its own proofs again once a proof of another question
// reads past its frames (a probe's, Probes), though it may owe an answer
// for good. An answer nobody here asked for, or about a frame still in
// this computer, proves nothing.
//
// A frame is late once the service's proved pace and answer delay gave it
// time to read and answer it, flow::kAnswerLateAfter at the least after its
// system took it. A new frame of a question waits while one is on its way,
// unless the newest is late and no answer of the question came for a
// while (MayAsk): a late statistics request's group may be asked again
// (TakeAskAgain). Late frames stay until answered or read past, and count
// as on their way all the same (StatisticsOnTheirWay): what a service reads
// and does not answer for a while is bounded, and the questions it was not
// asked stay clear for a probe, whose answer then proves all of it read
// past at once.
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
    // answer could be nobody's but that frame's.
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
    // The answer was of a question asked here; the end of the newest frame
    // of it that the service's system had taken: the service answered about
    // it, proved or not (0 for none).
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
  // Statistics requests on their way, late or not.
  size_t StatisticsOnTheirWay() const { return statisticsOnTheirWay; }
  // Whether a frame of `question` is on its way, and whether a new one may
  // go at `now`: none is, or the newest is late, the service answered
  // something since its system took it, and no answer of the question came
  // for flow::kAnswerLateAfter.
  bool Awaits(const FrameAnswer& question) const;
  bool MayAsk(const FrameAnswer& question, time_point now) const;
  // Whether the answer of a new frame of `question` could only be its own:
  // none is on its way and the question owes no answer.
  bool IsClear(const FrameAnswer& question) const;
  // Whether the newest frame of `question` on its way is yet to turn late
  // (then its statistics request's group is handed out: TakeAskAgain).
  bool TurnsLateLater(const FrameAnswer& question) const;
  // Where the oldest frame of `question` on its way ends in the stream, which
  // its next answer proves read unless the question owes one; 0 for none.
  uint64_t OldestAwaitedEnd(const FrameAnswer& question) const;
  // The furthest an answer on its way will prove as its own: the end of the
  // newest frame on its way where its answer can only be its own and may
  // still come (it is not late, and no answer of its question came since
  // its system took it); Read() otherwise.
  uint64_t ProvableEnd() const;
  // When the newest frame on its way turns late, as NoteLate last saw the
  // pace (time_point::max() while it is not taken, or late already).
  time_point NewestLateAt() const;
  // When the service last answered a frame of ours; time_point() before.
  time_point LastAnswerAt() const { return lastAnswer; }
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
  // The frames of one question on their way, oldest first, the answers it
  // owes (frames that left unanswered: read past, or forgotten for want of
  // room), and when it was last answered. `mixed`: a frame of it went while
  // another was on its way or owed, so that no answer can be told as one
  // frame's own until the question has nothing on its way and owes nothing
  // (the chain then goes, and comes back clear): a late answer of the older
  // frame may come after the newer one's.
  struct Chain {
    uint64_t first = 0;
    uint64_t last = 0;
    uint32_t owed = 0;
    bool mixed = false;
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
  // Whether the answer of the newest frame on its way may still come and
  // prove it as its own.
  bool NewestBringsAProof() const;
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
