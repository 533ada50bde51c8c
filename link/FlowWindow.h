#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "link/FrameProof.h"

// Where a connection's stream to its service stands (see link/FlowRules.h).
// Three offsets of the stream: what the program built (sent), what the
// service's system acknowledged (read off the socket), and what the
// service proved it read (an answer to a frame sent up to there). The
// window admits a frame while the bytes not yet acknowledged stay within a
// bound that follows the pace of the acknowledgements: whatever the service
// answers, a service whose system takes bytes gets more.
//
// Answers prove exactly: an answer proves the oldest frame on its way that
// asked for it (its message type and object) and that the service's system
// has acknowledged, and with it everything sent before; an answer nobody
// here asked for, or one about a frame still in this computer, proves
// nothing. What is proved decides how many statistics requests may be on
// their way (few behind a user's command not proved read), when a probe is
// wanted, when an unanswered statistics request may be given up, and when
// a new answer for every group may begin.
//
// Owned by the connection thread; no lock.
class FlowWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // What a frame is, for the ending's count and the statistics' rules.
  enum class Kind : uint8_t { kUserCommand, kStatistics, kProbe, kOther };

  FlowWindow();
  FlowWindow(const FlowWindow&) = delete;
  FlowWindow& operator=(const FlowWindow&) = delete;

  // A frame left for the service, ending at `end` in the stream (the bytes
  // the stream held before it and its own); `expects` proves it read.
  void NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind, Clock::time_point now);
  // The service's system has acknowledged the stream up to `offset`.
  void NoteAcknowledged(uint64_t offset, Clock::time_point now);
  // The service sent `answer`: true when it proved a frame read.
  bool NoteAnswer(const FrameAnswer& answer, Clock::time_point now);

  // Whether one more frame may go now (the last one may pass the bound; a
  // frame larger than the window goes alone).
  bool Admits() const { return sentEnd - acknowledged < limitBytes; }
  // Whether one more statistics request may go now.
  bool StatisticsMayGo() const;
  // Whether a probe should go now: statistics requests are on their way
  // and the service has proved nothing for a while.
  bool WantsProbe(Clock::time_point now) const;
  // A probe went, or could not be made (no group to ask about): the next
  // try comes flow::kProbeAfter later.
  void NoteProbeTried(Clock::time_point now) { lastProbe = now; }
  // When a probe will be wanted, as things stand (max() for never).
  Clock::time_point NextProbeDue() const;
  // A group of an answer for every group left, ending at `end`.
  void NoteGroupAnswerSent(uint64_t end) {
    groupAnswersEnd = end;
    groupAnswersAcknowledgedAt = Clock::time_point();
  }
  // When a new answer for every group may begin: at once (Clock's zero)
  // once the last one is shown read; max() while the service's system has
  // not acknowledged it.
  Clock::time_point GroupSetMayBeginAt() const;
  // The group the service last showed it holds (its statistics, a start or
  // a stop answered, a group sent for the request for every group); 0 for
  // none yet.
  uint32_t HeldGroup() const { return heldGroup; }

  uint64_t SentEnd() const { return sentEnd; }
  uint64_t Acknowledged() const { return acknowledged; }
  uint64_t ProvenRead() const { return provenRead; }
  // Since when the service's system has acknowledged nothing while bytes
  // waited for it; Clock::time_point() while it takes them.
  Clock::time_point AcknowledgingNothingSince() const;
  Clock::time_point LastAcknowledged() const { return lastAcknowledged; }
  // The user's commands sent whose frames the service's system has not
  // acknowledged.
  uint32_t UserCommandsUnacknowledged() const { return uint32_t(userCommandEnds.size()); }
  size_t StatisticsOnTheirWay() const { return statisticsOnTheirWay; }
  // How many may be on their way while no user's command waits for a proof.
  size_t StatisticsLimit() const { return statisticsLimit; }

 private:
  // One frame on its way that expects an answer. Frames of one expected
  // answer are chained in stream order (`nextSameAnswer`, by sequence).
  struct Awaited {
    uint64_t end = 0;
    uint64_t frames = 0;  // sent up to and with it
    FrameAnswer expects;
    Kind kind = Kind::kOther;
    uint64_t nextSameAnswer = 0;
  };
  struct Chain {
    uint64_t first = 0;
    uint64_t last = 0;
  };
  struct AnswerKey {
    uint16_t type = 0;
    uint64_t object = 0;
    bool anyObject = false;
    bool operator==(const AnswerKey& other) const {
      return type == other.type && object == other.object && anyObject == other.anyObject;
    }
  };
  struct AnswerKeyHash {
    size_t operator()(const AnswerKey& key) const;
  };
  static AnswerKey KeyOf(const FrameAnswer& answer) { return {answer.type, answer.object, answer.anyObject}; }

  // The oldest frame on its way with `key`, acknowledged; 0 for none.
  uint64_t OldestAcknowledged(const AnswerKey& key) const;
  const Awaited& At(uint64_t sequence) const { return awaited[size_t(sequence - firstSequence)]; }
  // Drops the oldest frame on its way, proved read or forgotten.
  void DropOldest();
  void ProveThrough(uint64_t sequence, Clock::time_point now);
  // Sets the window from what was acknowledged in the pace that ended, and
  // the statistics requests on their way from what was proved in theirs.
  void FollowPace(Clock::time_point now);
  void FollowStatisticsPace(Clock::time_point now);

  std::deque<Awaited> awaited;
  uint64_t firstSequence = 1;  // of awaited.front()
  std::unordered_map<AnswerKey, Chain, AnswerKeyHash> chains;
  size_t statisticsOnTheirWay = 0;
  size_t statisticsLimit;
  Clock::time_point statisticsPaceStart{};
  // Frames sent, frames proved read, and of them in the statistics' pace.
  uint64_t framesSent = 0;
  uint64_t framesProven = 0;
  size_t framesProvenInPace = 0;
  std::deque<uint64_t> userCommandEnds;  // not acknowledged yet
  uint64_t lastUserCommandEnd = 0;
  uint64_t sentEnd = 0;
  uint64_t acknowledged = 0;
  uint64_t provenRead = 0;
  uint32_t heldGroup = 0;
  Clock::time_point lastAcknowledged{};
  // Since when statistics requests have waited for a proof: the last proof,
  // or the first request sent while none was on its way.
  Clock::time_point statisticsWaitSince{};
  Clock::time_point lastProbe{};
  uint64_t limitBytes;
  // The end of the last group sent of an answer for every group, and when
  // the service's system acknowledged it.
  uint64_t groupAnswersEnd = 0;
  Clock::time_point groupAnswersAcknowledgedAt{};
  Clock::time_point paceStart{};
  uint64_t paceBytes = 0;
};
