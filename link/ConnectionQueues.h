#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "link/DispatchAnswers.h"
#include "link/FlowClock.h"
#include "link/FlowMoment.h"
#include "link/OneOfAKind.h"
#include "link/StatisticsRequests.h"
#include "model/KRTRef.h"

class KRTRemoteControlPendingCmd;
class KRTUnitGroup;

// What waits in a connection to be sent, in the order it leaves: the FIFO
// of commands (the user's, the program's requests, the goodbye) first,
// then the answers to the service's own requests (DispatchAnswers) and the
// statistics requests their allowance lets go (StatisticsRequests) by
// turns, so that neither kind starves the other. Each is bounded: a status
// window's repeated request waits one of a kind, a group has one
// statistics request at a time, answers are merged per object and refused
// (and counted) past their bound.
//
// Holds no lock of its own: its connection's lock guards it. Emptying it
// allocates nothing.
class ConnectionQueues {
 public:
  using time_point = FlowClock::time_point;

  ConnectionQueues() = default;
  ConnectionQueues(const ConnectionQueues&) = delete;
  ConnectionQueues& operator=(const ConnectionQueues&) = delete;

  // `command` joins the FIFO, taken over; false, nothing taken, for a
  // request of a status window that waits already.
  bool Join(KRTRemoteControlPendingCmd* command);
  bool FifoEmpty() const { return fifo.empty(); }

  StatisticsRequests& Statistics() { return statistics; }
  const StatisticsRequests& Statistics() const { return statistics; }

  // `answer` waits, taken over; false, nothing taken, when the same answer
  // waits already (the request is merged into it) or the answers are at
  // their bound (the request is refused, and counted). It counts as the
  // largest frame of its type built of late (NoteAnswerBuilt).
  bool QueueAnswer(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about);
  // An answer of `type` was built into a frame of `length` bytes.
  void NoteAnswerBuilt(int32_t type, uint32_t length);
  bool AnswerWaits(int32_t type, const DispatchAnswers::About& about) const { return answers.Waits(type, about); }
  bool AllGroupsAnswerCovers(uint64_t listChanges) const { return answers.AllGroupsCovered(listChanges); }
  // The answer for every group: its ids, two sets at most, are bounded by
  // the service's groups, not by its asking.
  void QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges);
  bool AnswersWaiting() const { return answers.Waiting() > 0; }
  bool GroupSetWaitsToBegin() const { return answers.SetWaitsToBegin(); }
  uint64_t RefusedRequests() const { return refused; }

  // What the connection's flow lets go (link/ConnectionFlow.h), each now or
  // when next: the FIFO's commands; the answers and the statistics requests,
  // as far as the read bound goes (a new answer for every group from
  // `groupSetFrom` on); the statistics requests as far as their gate goes
  // (held back by the gate, they save up no burst of their allowance:
  // StatisticsRequests).
  struct Let {
    FlowMoment commands = FlowMoment::Open();
    FlowMoment answers = FlowMoment::Open();
    FlowMoment statisticsGate = FlowMoment::Open();
    time_point groupSetFrom{};
  };
  // The next thing to send of what `let` lets go: the FIFO's oldest; else, by
  // turns, an answer (or the id of the next group of an answer for every
  // group) and a statistics request its allowance lets go.
  struct Next {
    KRTRemoteControlPendingCmd* command = nullptr;
    bool isAnswer = false;
    bool isStatistics = false;
    bool isGroup = false;
    // The group of a statistics request or of an answer for every group.
    uint32_t groupId = 0;
    explicit operator bool() const { return command || isGroup; }
  };
  Next Take(const Let& let, time_point now);
  // When Take gives something next of what `let` lets go, as things stand:
  // a command or an answer once `let` lets it go; a batch of statistics
  // requests when their allowance and `let` let it go; a new answer for
  // every group from `let.groupSetFrom`; time_point::max() for nothing, or
  // for what only an event lets go.
  time_point NextAt(const Let& let, time_point now) const;
  // The groups of the first few commands waiting in the FIFO that the
  // service reads while it holds their group (a start, stop, delete or
  // statistics reset), into `groups` (cleared first), each with a
  // reference: a probe that goes before them may ask about them. The look
  // ends at a group's definition, which the service reads after the probe.
  void GroupsAhead(std::vector<KRTRef<KRTUnitGroup>>& groups) const;
  // One waiting command, request or answer, for whoever empties the
  // queues; null when none is left.
  KRTRemoteControlPendingCmd* DropOne();
  size_t Waiting() const { return fifo.size() + statistics.Waiting() + answers.Waiting(); }
  // The user's commands in the FIFO (IsUserCommand).
  uint32_t UserCommands() const { return userCommands; }

 private:
  friend struct ConnectionTestAccess;

  void CountOut(const KRTRemoteControlPendingCmd& command);
  Next TakeAnswer(bool groupSetMayBegin);
  Next TakeStatistics(bool mayGo, time_point now);
  // The largest frame of late of an answer of `type`; 0 before the first.
  size_t& BuiltAnswerBytes(int32_t type);
  // What an answer of a type not built yet is counted as.
  static constexpr size_t kFirstAnswerBytes = 1024;

  std::deque<KRTRemoteControlPendingCmd*> fifo;
  // The requests of the FIFO that wait one of a kind (type and object).
  OneOfAKind repeatedRequests;
  uint32_t userCommands = 0;
  // Whose turn it is after the FIFO: an answer's, else a statistics
  // request's.
  bool answersTurn = false;
  StatisticsRequests statistics;
  DispatchAnswers answers;
  uint64_t refused = 0;
  // Of each message type, the frame an answer is counted as: the largest
  // built of late (BuiltAnswerBytes).
  std::array<size_t, 32> answerFrameBytes{};
};
