#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

#include "link/DispatchAnswers.h"
#include "link/StatisticsRequests.h"

class KRTDefClass;
class KRTRemoteControlPendingCmd;

// What waits in a connection to be sent, in the order it leaves: the FIFO
// of commands (the user's, the program's requests, the goodbye), then the
// statistics requests their allowance lets go (StatisticsRequests), then
// the answers to the service's own requests (DispatchAnswers). Each is
// bounded: a status window's repeated request waits one of a kind, a group
// has one statistics request at a time, answers are merged per object and
// refused (and counted) past their bound.
//
// Holds no lock of its own: its connection's lock guards it. Emptying it
// allocates nothing.
class ConnectionQueues {
 public:
  using Clock = std::chrono::steady_clock;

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
  // their bound (the request is refused, and counted).
  bool QueueAnswer(KRTRemoteControlPendingCmd* answer);
  bool QueueAnswer(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about);
  bool AnswerWaits(int32_t type, const DispatchAnswers::About& about) const { return answers.Waits(type, about); }
  bool AllGroupsAnswerCovers(uint64_t listChanges) const { return answers.AllGroupsCovered(listChanges); }
  // The answer for every group: its ids, two sets at most, are bounded by
  // the service's groups, not by its asking.
  void QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges);
  bool AnswersWaiting() const { return answers.Waiting() > 0; }
  size_t AnswerBytes() const { return answers.Bytes(); }
  uint64_t RefusedRequests() const { return refused; }

  // The next thing to send: the FIFO's oldest, else a statistics request
  // (when `paced`, only one the allowance lets go, counted as sent at
  // `streamAt`; else any, not counted), else an answer, or the id of the
  // next group of an answer for every group.
  struct Next {
    KRTRemoteControlPendingCmd* command = nullptr;
    bool isAnswer = false;
    bool isGroup = false;
    uint32_t groupId = 0;
    explicit operator bool() const { return command || isGroup; }
  };
  Next Take(bool paced, Clock::time_point now, uint64_t streamAt);
  // One waiting command, request or answer, for whoever empties the
  // queues; null when none is left.
  KRTRemoteControlPendingCmd* DropOne();
  size_t Waiting() const { return fifo.size() + statistics.Waiting() + answers.Waiting(); }
  // The user's commands in the FIFO (IsUserCommand).
  uint32_t UserCommands() const { return userCommands; }

 private:
  void CountOut(const KRTRemoteControlPendingCmd& command);

  struct RequestKeyHash {
    size_t operator()(const std::pair<int32_t, const KRTDefClass*>& key) const;
  };
  std::deque<KRTRemoteControlPendingCmd*> fifo;
  // The requests of the FIFO that wait one of a kind (type and object).
  std::unordered_set<std::pair<int32_t, const KRTDefClass*>, RequestKeyHash> waitingRequests;
  uint32_t userCommands = 0;
  StatisticsRequests statistics;
  DispatchAnswers answers;
  uint64_t refused = 0;
};
