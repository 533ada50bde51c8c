#include "link/ConnectionQueues.h"

#include <functional>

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

std::pair<int32_t, const KRTDefClass*> RequestKey(const KRTRemoteControlPendingCmd& command) {
  return {command.GetType(), command.GetPayload()};
}

}  // namespace

size_t ConnectionQueues::RequestKeyHash::operator()(const std::pair<int32_t, const KRTDefClass*>& key) const {
  return std::hash<const KRTDefClass*>()(key.second) * 31 + size_t(key.first);
}

bool ConnectionQueues::Join(KRTRemoteControlPendingCmd* command) {
  // The request waiting holds its object: the pointer names no other while
  // it waits.
  const bool repeated = IsRepeatedRequest(command->GetType());
  if (repeated && !waitingRequests.insert(RequestKey(*command)).second) return false;
  try {
    fifo.push_back(command);
  } catch (...) {
    if (repeated) waitingRequests.erase(RequestKey(*command));
    throw;
  }
  if (IsUserCommand(command->GetType())) ++userCommands;
  return true;
}

void ConnectionQueues::CountOut(const KRTRemoteControlPendingCmd& command) {
  if (IsUserCommand(command.GetType())) --userCommands;
  if (IsRepeatedRequest(command.GetType())) waitingRequests.erase(RequestKey(command));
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

ConnectionQueues::Next ConnectionQueues::Take(bool paced, Clock::time_point now, uint64_t streamAt) {
  Next next;
  if (!fifo.empty()) {
    next.command = fifo.front();
    fifo.pop_front();
    CountOut(*next.command);
    return next;
  }
  next.command = paced ? statistics.TakeToSend(now, streamAt) : statistics.DropOldest();
  if (next.command) return next;
  const DispatchAnswers::Next answer = answers.Take();
  next.command = answer.command;
  next.isGroup = answer.isGroup;
  next.groupId = answer.groupId;
  next.isAnswer = bool(answer);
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
