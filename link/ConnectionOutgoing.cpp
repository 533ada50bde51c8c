// What the pages and the dispatcher queue for a connection, and what its
// thread takes (ConnectionOutgoingEnding.cpp holds the sending's standing
// and end).
#include "link/ConnectionOutgoing.h"

#include <algorithm>
#include <new>
#include <utility>

#include "link/ConnectionStanding.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTClassId.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"

namespace {

// The group a statistics request asks about, or null for any other command
// (one with another payload goes to the FIFO, where the builder refuses it).
KRTUnitGroup* StatisticsGroupOf(const KRTRemoteControlPendingCmd& command) {
  KRTDefClass* payload = command.GetPayload();
  if (command.GetType() != kKRTMsgRequestStatistics || !payload) return nullptr;
  if (payload->GetClassId() != kKRTClassUnitGroup) return nullptr;
  return static_cast<KRTUnitGroup*>(payload);
}

}  // namespace

bool ConnectionOutgoing::QueueCommand(KRTRemoteControlPendingCmd* command) {
  if (!command) return false;
  if (const KRTUnitGroup* group = StatisticsGroupOf(*command))
    return QueueStatisticsCommand(command, group->GetId());  // the group's lock, before the connection's
  bool wasEmpty, queued;
  try {
    KRTLock hold(&connection);
    wasEmpty = queues.FifoEmpty();
    queued = queues.Join(command);
    if (queued && command->GetType() == kKRTMsgDisconnect && !goodbyeQueued) {
      // A logout ends within its limit however the service reads, as the
      // program's close does.
      goodbyeQueued = true;
      endBy = std::min(endBy, FlowClock::Now() + flow::kLogoutLimit);
    }
  } catch (const std::bad_alloc&) {
    command->Release();  // taken over, and let go outside the lock
    throw;
  }
  if (!queued) {
    command->Release();  // the same request waits already
    return false;
  }
  // The thread waits only once it has found the queue empty: a command
  // behind others is taken without a wake (the tick queues dozens at once).
  return wasEmpty;
}

bool ConnectionOutgoing::QueueStatisticsCommand(KRTRemoteControlPendingCmd* command, uint32_t id) {
  bool wasEmpty, queued;
  try {
    KRTLock hold(&connection);
    wasEmpty = queues.Statistics().Waiting() == 0;
    queued = queues.Statistics().Queue(id, command);
  } catch (const std::bad_alloc&) {
    command->Release();
    throw;
  }
  if (!queued) command->Release();
  return queued && wasEmpty;
}

bool ConnectionOutgoing::QueueStatisticsRequests(const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  // The ids are read before the connection's lock is taken.
  std::vector<std::pair<uint32_t, KRTUnitGroup*>> asked;
  asked.reserve(groups.size());
  for (const KRTRef<KRTUnitGroup>& group : groups) {
    if (group) asked.emplace_back(group->GetId(), group.get());
  }
  KRTLock hold(&connection);
  StatisticsRequests& requests = queues.Statistics();
  const bool wasEmpty = requests.Waiting() == 0;
  // A command is made only for a group that gets a request: most have one
  // waiting or unanswered.
  for (const auto& [id, group] : asked) {
    if (requests.MayQueue(id)) requests.Queue(id, new KRTRemoteControlPendingCmd(kKRTMsgRequestStatistics, group));
  }
  return wasEmpty && requests.Waiting() > 0;
}

bool ConnectionOutgoing::QueueAnswer(int32_t type, KRTDefClass* payload) {
  auto answer = KRTRef<KRTRemoteControlPendingCmd>::Adopt(new KRTRemoteControlPendingCmd(type, payload));
  bool wasEmpty, queued;
  {
    KRTLock hold(&connection);
    wasEmpty = !queues.AnswersWaiting();
    queued = QueueAnswerHeld(answer.get(), DispatchAnswers::About{payload, 0});
  }
  if (!queued) return false;  // merged into the one waiting, or refused; released here, outside the lock
  answer.Detach();
  return wasEmpty;
}

bool ConnectionOutgoing::QueueUnitAnswer(int32_t type, uint64_t unitAddress,
                                         const std::function<KRTRef<KRTDefClass>()>& makeCopy) {
  const DispatchAnswers::About about = DispatchAnswers::AboutUnit(unitAddress);
  {
    // A flood asks about the same units again and again: no copy for a
    // request merged into the answer that waits.
    KRTLock hold(&connection);
    if (queues.AnswerWaits(type, about)) return false;
  }
  KRTRef<KRTDefClass> copy = makeCopy();  // the unit's lock, outside the connection's
  if (!copy) return false;
  auto answer = KRTRef<KRTRemoteControlPendingCmd>::Adopt(new KRTRemoteControlPendingCmd(type, copy.get()));
  bool wasEmpty, queued;
  {
    KRTLock hold(&connection);
    wasEmpty = !queues.AnswersWaiting();
    queued = QueueAnswerHeld(answer.get(), about);
  }
  if (!queued) return false;
  answer.Detach();
  return wasEmpty;
}

bool ConnectionOutgoing::QueueAnswerHeld(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about) {
  const uint64_t refusedBefore = queues.RefusedRequests();
  const bool queued = queues.QueueAnswer(answer, about);
  if (queues.RefusedRequests() != refusedBefore) lastRefusedMicros = StandingClock::NowMicros();
  return queued;
}

bool ConnectionOutgoing::AllGroupsAnswerCovers(uint64_t listChanges) const {
  KRTLock hold(&connection);
  return queues.AllGroupsAnswerCovers(listChanges);
}

bool ConnectionOutgoing::QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges) {
  KRTLock hold(&connection);
  const bool wasEmpty = !queues.AnswersWaiting();
  queues.QueueAllGroupsAnswer(std::move(ids), listChanges);
  return wasEmpty;
}

void ConnectionOutgoing::NoteStatisticsAnswered(uint32_t id) {
  KRTLock hold(&connection);
  queues.Statistics().Answered(id);
}

void ConnectionOutgoing::ClearPendingCommands() {
  // One at a time, each released outside the lock (a payload's last release
  // may take its own lock), and nothing allocated: this runs when a
  // connection ends for want of memory too.
  for (;;) {
    KRTRemoteControlPendingCmd* command;
    {
      KRTLock hold(&connection);
      command = queues.DropOne();
      if (!command) {
        queues.Statistics().ForgetSent();
        sendStanding = SendStanding();
        goodbyeQueued = false;
        endBy = time_point::max();
        return;
      }
    }
    command->Release();
  }
}

ConnectionQueues::Next ConnectionOutgoing::TakeNext(const ConnectionQueues::Let& let, time_point now,
                                                   KRTDaemon* model) {
  for (;;) {
    ConnectionQueues::Next next;
    {
      KRTLock hold(&connection);
      next = queues.Take(let, now);
    }
    if (!next.isGroup && !next.isStatistics) return next;
    // A group asked about as the request leaves, or a group of the answer
    // for every group: one the model no longer holds, or whose delete is
    // asked, is left out (the service drops a request for a group it does
    // not hold, and would not answer it).
    KRTRef<KRTUnitGroup> group;
    if (model) {
      KRTLock hold(model);
      KRTUnitGroup* held = model->FindUnitGroupById(next.groupId);
      if (next.isGroup || !model->AwaitsDeleteAnswer(next.groupId)) group = KRTRef<KRTUnitGroup>::Share(held);
    }
    if (next.isStatistics) {
      if (group) return next;
      {
        KRTLock hold(&connection);
        queues.Statistics().Unsend(next.groupId);
      }
      next.command->Release();
      continue;
    }
    if (group) {
      next.command = new KRTRemoteControlPendingCmd(kKRTMsgUnitGroup, group.get());
      return next;
    }
  }
}

ConnectionOutgoing::time_point ConnectionOutgoing::NextToSendAt(const ConnectionQueues::Let& let,
                                                                time_point now) const {
  KRTLock hold(&connection);
  return queues.NextAt(let, now);
}

void ConnectionOutgoing::GroupsAhead(std::vector<KRTRef<KRTUnitGroup>>& groups) const {
  KRTLock hold(&connection);
  queues.GroupsAhead(groups);
}

bool ConnectionOutgoing::TakeProbeAllowance(time_point now, uint32_t frames, time_point* until) {
  KRTLock hold(&connection);
  if (queues.Statistics().TakeAllowance(now, frames)) return true;
  *until = queues.Statistics().NextSlot(now, frames);
  return false;
}

void ConnectionOutgoing::SettleStatistics(uint32_t id, bool merged) {
  KRTLock hold(&connection);
  if (merged)
    queues.Statistics().Merge(id);
  else
    queues.Statistics().Unsend(id);
}

void ConnectionOutgoing::AskStatisticsAgain(const std::vector<uint32_t>& ids) {
  KRTLock hold(&connection);
  for (uint32_t id : ids) queues.Statistics().GiveUp(id);
}

void ConnectionOutgoing::NoteAnswerBuilt(int32_t type, uint32_t length) {
  KRTLock hold(&connection);
  queues.NoteAnswerBuilt(type, length);
}

bool ConnectionOutgoing::HasWaiting() const {
  KRTLock hold(&connection);
  return queues.Waiting() > 0;
}

bool ConnectionOutgoing::GroupSetWaitsToBegin() const {
  KRTLock hold(&connection);
  return queues.GroupSetWaitsToBegin();
}
