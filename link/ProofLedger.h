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
// one question. An answer of the question proves the oldest frame of it on
// its way that the service's system has taken, and with it everything sent
// before; never a newer one, since the answer may be to the oldest. Where
// the service lost an answer, its next one proves a frame a round older
// than the one it answered: the proof lags, it never runs ahead of what was
// read. An answer nobody here asked for, or about a frame still in this
// computer, proves nothing.
//
// A frame is late once the service's proved pace gave it time to read it,
// flow::kAnswerLateAfter at the least after its system took it. A new
// frame of a question waits while one is on its way, unless the newest is
// late and no answer of the question came for a while (MayAsk): a late
// statistics request's group may be asked again (TakeAskAgain). Late frames
// stay until answered or read past, and count as on their way all the same
// (StatisticsOnTheirWay): what a service reads and does not answer for a
// while is bounded, and the questions it was not asked stay clear for a
// probe, whose answer then proves all of it read past at once.
//
// Owned by the connection thread; no lock. Times are passed in.
class ProofLedger {
 public:
  using time_point = FlowClock::time_point;

  // What a frame is, for the ending's count and the statistics' rules.
  enum class Kind : uint8_t { kUserCommand, kStatistics, kProbe, kOther };

  ProofLedger() = default;
  ProofLedger(const ProofLedger&) = delete;
  ProofLedger& operator=(const ProofLedger&) = delete;

  // A frame was sent, ending at `end` in the stream; `expects` proves it read.
  void NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind);
  // The service's system has taken the stream up to `offset`, as read at `now`.
  void NoteTaken(uint64_t offset, time_point now);
  // The frames on their way that turned late by `now`, the service reading
  // `bytesPerSecond` as it proved.
  void NoteLate(time_point now, double bytesPerSecond);
  // The service sent `answer`: true when it proved a frame read.
  bool NoteAnswer(const FrameAnswer& answer, time_point now);
  // The service proved everything up to `offset` read by other means (it
  // closed the connection once it had read the goodbye that ends there).
  void NoteReadThrough(uint64_t offset, time_point now);

  uint64_t Read() const { return read; }
  // Frames of every kind sent and proved read, counted since the connection began.
  uint64_t ProvedFrames() const { return provedFrames; }
  // Statistics requests on their way, late or not.
  size_t StatisticsOnTheirWay() const { return statisticsOnTheirWay; }
  // Whether a frame of `question` is on its way, and whether a new one may
  // go at `now`: none is, or the newest is late and no answer of the
  // question came for flow::kAnswerLateAfter.
  bool Awaits(const FrameAnswer& question) const;
  bool MayAsk(const FrameAnswer& question, time_point now) const;
  // Where the oldest frame of `question` on its way ends in the stream, which
  // its next answer proves read; 0 for none.
  uint64_t OldestAwaitedEnd(const FrameAnswer& question) const;
  // The furthest an answer on its way may still prove: the end of the newest
  // frame on its way unless it is late, or an answer of its question came
  // since its system took it (which may have been its own); Read()
  // otherwise.
  uint64_t ProvableEnd() const;
  // When the newest frame on its way turns late, as NoteLate last saw the
  // pace (time_point::max() while it is not taken, or late already).
  time_point NewestLateAt() const;
  // When the service last answered a frame of ours; time_point() before.
  time_point LastAnswerAt() const { return lastAnswer; }
  // Moves into `ids` (cleared first) the groups of the statistics requests
  // that were read past unanswered or turned late since the last call: they
  // may be asked again.
  void TakeAskAgain(std::vector<uint32_t>& ids);

 private:
  // One frame on its way that expects an answer. The frames of one question
  // are chained in stream order (`nextSameAnswer`, by sequence).
  struct Awaited {
    uint64_t end = 0;
    uint64_t frames = 0;  // sent up to and with it
    FrameAnswer expects;
    Kind kind = Kind::kOther;
    uint64_t nextSameAnswer = 0;
    time_point taken{};  // time_point() while the service's system has not taken it
  };
  // The frames of one question on their way, oldest first, and when it was
  // last answered. `lost` counts frames that left the ledger unanswered
  // for want of room: an answer of the question that comes is taken as
  // theirs, proving nothing, so that none proves a frame newer than its own.
  struct Chain {
    uint64_t first = 0;
    uint64_t last = 0;
    uint32_t lost = 0;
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

  const Awaited& At(uint64_t sequence) const { return awaited[size_t(sequence - firstSequence)]; }
  Awaited& At(uint64_t sequence) { return awaited[size_t(sequence - firstSequence)]; }
  uint64_t EndSequence() const { return firstSequence + awaited.size(); }
  bool IsLate(uint64_t sequence) const { return sequence < lateSequence; }
  // Whether the answer of the newest frame on its way may still come and
  // prove it: it is not late, and no answer of its question came since its
  // system took it.
  bool NewestBringsAProof() const;
  // When `frame` turns late at the pace `bytesPerSecond`.
  time_point LateAt(const Awaited& frame, double bytesPerSecond) const;
  // Drops the oldest frame on its way, proved read (`proved`) or not
  // (`roomWanted`: for want of room, its question's answer still to come).
  void DropOldest(bool proved, bool roomWanted);
  void ProveThrough(uint64_t sequence);

  std::deque<Awaited> awaited;
  uint64_t firstSequence = 1;  // of awaited.front()
  uint64_t takenSequence = 1;  // the first frame on its way not taken yet
  uint64_t lateSequence = 1;   // the first frame on its way not late yet
  std::unordered_map<AnswerKey, Chain, AnswerKeyHash> chains;
  size_t statisticsOnTheirWay = 0;
  uint64_t framesSent = 0;
  uint64_t provedFrames = 0;
  uint64_t read = 0;
  time_point lastAnswer{};
  double pace = 0;  // bytes a second, as NoteLate was given it
  std::vector<uint32_t> askAgain;
};
