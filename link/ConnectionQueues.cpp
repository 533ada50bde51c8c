#include "link/ConnectionQueues.h"

#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteControlPendingCmd.h"

namespace {

// The status windows ask for their units' details and counts on every
// other tick: a service that reads nothing for minutes must not pile them
// up, so one of a kind waits at a time, as the answers to its own requests.
bool IsRepeatedRequest(int32_t type) {
  return type == kKRTMsgRequestNTPUnitDetails || type == kKRTMsgRequestPTPUnitDetails ||
         type == kKRTMsgRequestPortStateCounts;
}

KindKey RequestKey(const KRTRemoteControlPendingCmd& command) { return {command.GetType(), command.GetPayload(), 0}; }

}  // namespace

bool ConnectionQueues::Join(KRTRemoteControlPendingCmd* command) {
  const auto join = [&] { fifo.push_back(command); };
  if (IsRepeatedRequest(command->GetType())) {
    if (!repeatedRequests.Admit(RequestKey(*command), join)) return false;
  } else {
    join();
  }
  if (IsUserCommand(command->GetType())) ++userCommands;
  return true;
}

void ConnectionQueues::CountOut(const KRTRemoteControlPendingCmd& command) {
  if (IsUserCommand(command.GetType())) --userCommands;
  if (IsRepeatedRequest(command.GetType())) repeatedRequests.Leave(RequestKey(command));
}

bool ConnectionQueues::QueueAnswer(KRTRemoteControlPendingCmd* answer) {
  return QueueAnswer(answer, DispatchAnswers::About{answer->GetPayload(), 0});
}

bool ConnectionQueues::QueueAnswer(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about) {
  if (answers.Waits(answer->GetType(), about)) return false;  // merged
  if (answers.ObjectAnswerBytes() + DispatchAnswers::kAnswerBytes > flow::kAnswerBacklogBytes) {
    ++refused;
    return false;
  }
  return answers.Queue(answer, about);
}

void ConnectionQueues::QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges) {
  answers.QueueAllGroups(std::move(ids), listChanges);
}

ConnectionQueues::Next ConnectionQueues::Take(bool statisticsMayGo, Clock::time_point now, uint64_t streamAt,
                                              bool groupSetMayBegin) {
  if (!fifo.empty()) {
    Next next;
    next.command = fifo.front();
    fifo.pop_front();
    CountOut(*next.command);
    return next;
  }
  if (answersTurn) {
    if (Next next = TakeAnswer(groupSetMayBegin)) return next;
    return TakeStatistics(statisticsMayGo, now, streamAt);
  }
  if (Next next = TakeStatistics(statisticsMayGo, now, streamAt)) return next;
  return TakeAnswer(groupSetMayBegin);
}

ConnectionQueues::Next ConnectionQueues::TakeAnswer(bool groupSetMayBegin) {
  const DispatchAnswers::Next answer = answers.Take(groupSetMayBegin);
  Next next;
  next.command = answer.command;
  next.isGroup = answer.isGroup;
  next.groupId = answer.groupId;
  next.isAnswer = bool(answer);
  if (next) answersTurn = false;
  return next;
}

ConnectionQueues::Next ConnectionQueues::TakeStatistics(bool mayGo, Clock::time_point now, uint64_t streamAt) {
  Next next;
  next.command = statistics.TakeToSend(now, streamAt, mayGo, &next.groupId);
  next.isStatistics = next.command != nullptr;
  if (next) answersTurn = true;
  return next;
}

KRTRemoteControlPendingCmd* ConnectionQueues::DropOne() {
  if (!fifo.empty()) {
    KRTRemoteControlPendingCmd* command = fifo.front();
    fifo.pop_front();
    CountOut(*command);
    return command;
  }
  if (KRTRemoteControlPendingCmd* request = statistics.DropOldest()) return request;
  return answers.Drop();
}
