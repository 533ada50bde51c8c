#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "link/FlowClock.h"
#include "link/FrameProof.h"

// What the service proved it read of a connection's stream (the read mark of
// link/FlowRules.h), kept in this one place. Each frame sent that expects an
// answer waits here until an answer proves it read, or a frame sent after it
// is proved (the service reads its stream in order: it read past it), or it
// is forgotten.
//
// An answer proves exactly: the oldest frame on its way that asked for it (its
// message type and object) and that the service's system has taken, and with
// it everything sent before; an answer nobody here asked for, or about a frame
// still in this computer, proves nothing. Other frames on their way with the
// same question are forgotten then: their answers, should they come, could
// not be told from this one. A statistics request read past unanswered, or
// forgotten, is handed out once (TakeGivenUp), so that its group is asked
// again.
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
  // The service sent `answer`: true when it proved a frame read.
  bool NoteAnswer(const FrameAnswer& answer, time_point now);
  // The service proved everything up to `offset` read by other means (it
  // closed the connection once it had read the goodbye that ends there).
  void NoteReadThrough(uint64_t offset, time_point now);

  uint64_t Read() const { return read; }
  // Frames of every kind sent and proved read, counted since the connection began.
  uint64_t ProvedFrames() const { return provedFrames; }
  size_t StatisticsOnTheirWay() const { return statisticsOnTheirWay; }
  // Whether a statistics request about group `id` is on its way.
  bool AwaitsStatistics(uint32_t id) const;
  // The furthest an answer on its way may still prove: the end of the newest
  // frame on its way unless its answer is late (flow::kAnswerLateAfter after
  // the service's system took it); Read() otherwise.
  uint64_t ProvableEnd(time_point now) const;
  // When the answer of the newest frame on its way turns late, as things
  // stand (time_point::max() for none taken).
  time_point NewestLateAt() const;
  // Since when the service's program has read nothing while an answer was
  // awaited of what its system took; time_point() while it reads or none is
  // awaited.
  time_point ReadingNothingSince() const;
  // Whether a probe was forgotten for an answer to its question since the
  // last call: the service answered it, or an older frame of the question.
  bool TakeProbeAnswered() { return std::exchange(probeAnswered, false); }
  // Moves the groups of the statistics requests given up since the last call
  // into `ids` (which is cleared first).
  void TakeGivenUp(std::vector<uint32_t>& ids);

 private:
  // One frame on its way that expects an answer. Frames of one question are
  // chained in stream order (`nextSameAnswer`, by sequence).
  struct Awaited {
    uint64_t end = 0;
    uint64_t frames = 0;  // sent up to and with it
    FrameAnswer expects;
    Kind kind = Kind::kOther;
    uint64_t nextSameAnswer = 0;
    time_point taken{};  // time_point() while the service's system has not taken it
    // Out of its chain: its answer could not be told from another's.
    bool forgotten = false;
  };
  struct Chain {
    uint64_t first = 0;
    uint64_t last = 0;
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

  // The oldest frame on its way with `key` that the system took; 0 for none.
  uint64_t OldestTaken(const AnswerKey& key) const;
  const Awaited& At(uint64_t sequence) const { return awaited[size_t(sequence - firstSequence)]; }
  uint64_t EndSequence() const { return firstSequence + awaited.size(); }
  // When the answer of `frame` turns late; time_point::max() while the
  // system has not taken it.
  static time_point LateAt(const Awaited& frame);
  // The newest frame on its way, or null.
  const Awaited* Newest() const;
  // Drops the oldest frame on its way, proved read (`proved`) or not.
  void DropOldest(bool proved);
  // Takes a frame out of the account of what is on its way.
  void Forget(Awaited& frame, bool proved);
  void ProveThrough(uint64_t sequence, time_point now);
  // Forgets the frames on their way with `key` other than the first, taken.
  void ForgetTakenAfterFirst(const AnswerKey& key);

  std::deque<Awaited> awaited;
  uint64_t firstSequence = 1;  // of awaited.front()
  uint64_t takenSequence = 1;  // the first frame on its way not taken yet
  std::unordered_map<AnswerKey, Chain, AnswerKeyHash> chains;
  size_t statisticsOnTheirWay = 0;
  uint64_t framesSent = 0;
  uint64_t provedFrames = 0;
  uint64_t read = 0;
  time_point lastProof{};
  std::vector<uint32_t> givenUp;
  bool probeAnswered = false;
};
