#include "link/ConnectionQueues.h"

#include <algorithm>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTClassId.h"
#include "model/KRTUnitGroup.h"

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

size_t& ConnectionQueues::BuiltAnswerBytes(int32_t type) {
  // The answers' types lie between the header's least and its most; any
  // other shares the last place.
  return answerFrameBytes[std::min<size_t>(size_t(uint32_t(type - kKRTMsgNone)), answerFrameBytes.size() - 1)];
}

bool ConnectionQueues::QueueAnswer(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about) {
  if (answers.Waits(answer->GetType(), about)) return false;  // merged
  const size_t built = BuiltAnswerBytes(answer->GetType());
  const size_t bytes = built == 0 ? kFirstAnswerBytes : built;
  if (answers.ObjectAnswerBytes() + DispatchAnswers::Counted(bytes) > flow::kAnswerBacklogBytes) {
    ++refused;
    return false;
  }
  return answers.Queue(answer, about, bytes);
}

void ConnectionQueues::NoteAnswerBuilt(int32_t type, uint32_t length) {
  // The largest of late: one large answer counts for a while, then less.
  size_t& bytes = BuiltAnswerBytes(type);
  bytes = std::max<size_t>(length, bytes - bytes / 8);
}

void ConnectionQueues::QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges) {
  answers.QueueAllGroups(std::move(ids), listChanges);
}

ConnectionQueues::Next ConnectionQueues::Take(const Let& let, time_point now) {
  if (!fifo.empty()) {
    Next next;
    if (!let.commands.now) return next;
    next.command = fifo.front();
    fifo.pop_front();
    CountOut(*next.command);
    return next;
  }
  // Answers and statistics requests share the read bound.
  if (!let.answers.now) return Next();
  const bool setMayBegin = now >= let.groupSetFrom;
  if (answersTurn) {
    if (Next next = TakeAnswer(setMayBegin)) return next;
    return TakeStatistics(let.statisticsGate.now, now);
  }
  if (Next next = TakeStatistics(let.statisticsGate.now, now)) return next;
  return TakeAnswer(setMayBegin);
}

ConnectionQueues::time_point ConnectionQueues::NextAt(const Let& let, time_point now) const {
  const auto at = [now](const FlowMoment& moment) { return moment.now ? now : moment.next; };
  if (!fifo.empty()) return at(let.commands);
  const time_point room = at(let.answers);
  if (answers.ObjectAnswersWaiting() || answers.SetBegun()) return room;
  time_point next = time_point::max();
  if (statistics.Waiting() > 0) next = std::max({room, statistics.NextDue(now), at(let.statisticsGate)});
  if (answers.SetWaitsToBegin()) next = std::min(next, std::max({room, now, let.groupSetFrom}));
  return next;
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

ConnectionQueues::Next ConnectionQueues::TakeStatistics(bool mayGo, time_point now) {
  Next next;
  next.command = statistics.TakeToSend(now, mayGo, &next.groupId);
  next.isStatistics = next.command != nullptr;
  if (next) answersTurn = true;
  return next;
}

namespace {

// The group of a command the service reads while it holds the group; null
// for any other command.
KRTUnitGroup* HeldGroupOf(const KRTRemoteControlPendingCmd& command) {
  switch (command.GetType()) {
    case kKRTMsgStartUnitGroup:
    case kKRTMsgStopUnitGroup:
    case kKRTMsgDeleteUnitGroup:
    case kKRTMsgResetStatistics: break;
    default: return nullptr;
  }
  KRTDefClass* payload = command.GetPayload();
  if (!payload || payload->GetClassId() != kKRTClassUnitGroup) return nullptr;
  return static_cast<KRTUnitGroup*>(payload);
}

// How many of the FIFO's commands a probe's group is looked for in.
constexpr size_t kGroupsAheadLook = 64;

}  // namespace

void ConnectionQueues::GroupsAhead(std::vector<KRTRef<KRTUnitGroup>>& groups) const {
  groups.clear();
  for (size_t i = 0; i < std::min(fifo.size(), kGroupsAheadLook); ++i) {
    // A group defined behind the probe is not the service's when it reads
    // the probe; the commands after its definition may be about it.
    if (fifo[i]->GetType() == kKRTMsgUnitGroup) return;
    if (KRTUnitGroup* group = HeldGroupOf(*fifo[i])) groups.push_back(KRTRef<KRTUnitGroup>::Share(group));
  }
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
