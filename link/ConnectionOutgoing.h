#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "link/ConnectionQueues.h"
#include "link/DispatchAnswers.h"
#include "link/FlowClock.h"
#include "model/KRTRef.h"

class KRTDaemon;
class KRTDefClass;
class KRTRemoteControlPendingCmd;
class KRTUnitGroup;

// What a connection sends, and how its sending ends: what waits to be sent
// (ConnectionQueues: the FIFO of commands first, then the answers to the
// service's own requests and the statistics requests by turns) and what the
// connection thread takes from it, how the service takes what was sent
// (SendStanding), the goodbye and the deadline the connection ends by, and
// how its last connection thread ended (Ending).
//
// A part of its connection, guarded by the connection's lock, which every
// call takes (it knows its connection as that lock only): a caller may hold
// the remote control's lock, never a model's (lock order: remote control,
// connection, model). A reference is let go of outside that lock. The
// wake-up of the connection thread stays with the connection: a call that
// queues says whether the thread is to be woken.
class ConnectionOutgoing {
 public:
  using time_point = FlowClock::time_point;

  // A command the connection thread could not build (its frame would be
  // longer than a frame can be) is dropped, never sent in part; it is noted
  // here so that the user hears of it on the service's page, and, when it
  // was the user's (not an answer to the service), at the connection's end.
  struct UnsentCommands {
    uint32_t count = 0;
    int32_t lastType = 0;
  };

  // How the service takes what is sent to it (link/FlowRules.h). A service
  // at work reads in bursts: that is no reason to end the connection, but
  // a service that answers nothing for long while the user's commands wait
  // is worth a word.
  struct SendStanding {
    // Since when (StandingClock) the service has answered nothing while the
    // user's commands wait: its last answer, or the oldest of them sent
    // after it; 0 while none waits.
    int64_t stalledSinceMicros = 0;
    // The user's commands that have not reached the service (queued here,
    // or sent and not taken by its system), and those its system holds
    // that it has not shown it read or carried out.
    uint32_t commandsNotReached = 0;
    uint32_t commandsHeld = 0;
    // The service's requests left unanswered, their answers past their
    // bound, since the connection was made, and when the last one was
    // (StandingClock; 0 for none).
    uint64_t refusedRequests = 0;
    int64_t lastRefusedMicros = 0;
  };

  // How the last connection thread ended, for the user to hear once: the
  // user's commands that did not reach the service (still queued, or not
  // taken by its system: link/FlowRules.h says what "reached" is), those
  // its system took that the service did not show it read (it may or may
  // not carry them out), and whether it ended for want of memory. Kept
  // until taken, also over a new login.
  struct Ending {
    uint32_t notReached = 0;
    uint32_t takenUnread = 0;
    // Of those taken and not shown read, the ones the page shows carried
    // out: the service sent a start, stop or delete of the kind back, which
    // may have been another controller's, relayed.
    uint32_t shownCarriedOut = 0;
    bool outOfMemory = false;
    explicit operator bool() const { return notReached > 0 || takenUnread > 0 || outOfMemory; }
  };

  // `connection` (its lock) owns this part and outlives it.
  explicit ConnectionOutgoing(const KRTDefClass& connection) : connection(connection) {}
  ConnectionOutgoing(const ConnectionOutgoing&) = delete;
  ConnectionOutgoing& operator=(const ConnectionOutgoing&) = delete;

  // What the pages and the dispatcher queue (ConnectionOutgoing.cpp). A
  // call that queues returns whether the connection thread is to be woken:
  // it waits only once it has found nothing of the kind to take.
  //
  // Appends `command`, taking over the caller's reference. A statistics
  // request for a group that has one waiting or unread is dropped; a
  // disconnect, the logout, ends the connection by flow::kLogoutLimit.
  bool QueueCommand(KRTRemoteControlPendingCmd* command);
  // A statistics request for each group, under one hold of the lock, so
  // that the thread sends them together.
  bool QueueStatisticsRequests(const std::vector<KRTRef<KRTUnitGroup>>& groups);
  // Queues the answer `type` with `payload` to a request of the service,
  // unless the same answer waits already (the request is merged into it) or
  // the answers waiting are at their bound (it is refused, and counted).
  bool QueueAnswer(int32_t type, KRTDefClass* payload);
  // The same for an answer about a unit the service named by its address
  // (`unitAddress`), which carries a copy of the unit as it was asked
  // about: `makeCopy` is called only when no such answer waits, outside
  // the connection's lock.
  bool QueueUnitAnswer(int32_t type, uint64_t unitAddress, const std::function<KRTRef<KRTDefClass>()>& makeCopy);
  // Whether a request for every group, asked while the service's list read
  // `listChanges`, is answered by what waits (DispatchAnswers); queues an
  // answer for the groups `ids`, in list order, taken at `listChanges`.
  bool AllGroupsAnswerCovers(uint64_t listChanges) const;
  bool QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges);
  // The service answered the statistics request for group `id`.
  void NoteStatisticsAnswered(uint32_t id);
  // Drops every waiting command and answer, forgets the unanswered
  // requests, the goodbye, its deadline and the send standing. Allocates
  // nothing: it also runs once memory ran out.
  void ClearPendingCommands();

  // What the connection thread takes (ConnectionOutgoing.cpp). The next
  // thing to send at `now` of what `let` lets go (ConnectionQueues); a
  // statistics request or a group of an answer for every group that
  // `model` (the connection's, or none) no longer holds is skipped.
  ConnectionQueues::Next TakeNext(const ConnectionQueues::Let& let, time_point now, KRTDaemon* model);
  // When TakeNext gives something next, as things stand
  // (ConnectionQueues::NextAt).
  time_point NextToSendAt(const ConnectionQueues::Let& let, time_point now) const;
  // The groups of the first commands waiting that the service reads while it
  // holds their group (ConnectionQueues::GroupsAhead).
  void GroupsAhead(std::vector<KRTRef<KRTUnitGroup>>& groups) const;
  // A probe's share of the statistics allowance, `frames` requests' worth,
  // taken when it lets them go at `now`; else false, and `until` gets when
  // it may.
  bool TakeProbeAllowance(time_point now, uint32_t frames, time_point* until);
  // The statistics request for group `id` just taken was not sent. Its
  // share of the allowance is given back. `merged`: its question is on its
  // way, whose answer serves it: the group counts as asked until that
  // answer comes, or its request is read past or late; else the group may
  // be asked again.
  void SettleStatistics(uint32_t id, bool merged);
  // The statistics requests of groups `ids` were read past unanswered, or
  // are late: the groups may be asked again.
  void AskStatisticsAgain(const std::vector<uint32_t>& ids);
  // An answer of `type` to the service's request was built into `length` bytes.
  void NoteAnswerBuilt(int32_t type, uint32_t length);
  // Whether anything waits to be sent.
  bool HasWaiting() const;
  // Whether an answer for every group waits that has not begun to leave.
  bool GroupSetWaitsToBegin() const;

  // The sending's standing and end (ConnectionOutgoingEnding.cpp).
  //
  // A command the thread could not build; `usersCommand`: the user's.
  void NoteUnsentCommand(int32_t type, bool usersCommand);
  // What was noted since the last call, which forgets it.
  UnsentCommands TakeUnsentCommands();
  // The thread's account after a pass: since when (StandingClock) the
  // service has answered nothing while the user's commands wait, 0 while
  // none waits; of the user's commands sent, those its system did not take
  // and those it took that it did not show it read.
  void NoteFlow(int64_t readingNothingSinceMicros, uint32_t notTaken, uint32_t takenUnread);
  // With the user's commands still queued counted as not reached.
  SendStanding GetSendStanding() const;
  // The thread ends: of the user's commands sent, `notTaken` did not reach
  // the service and `takenUnread` it took without showing it read them,
  // `shownCarriedOut` of which the page shows carried out;
  // before the queues are emptied.
  void NoteEnding(uint32_t notTaken, uint32_t takenUnread, uint32_t shownCarriedOut, bool outOfMemory);
  Ending TakeEnding();
  // The connection ends by `deadline` whatever waits (the program's close);
  // the earliest deadline given holds.
  void EndBy(time_point deadline);
  // When a goodbye must have reached the service (max() while the
  // connection may wait): the earliest deadline, once a goodbye is queued.
  time_point EndingDue() const;
  // Whether a goodbye waits in the queue or has been taken.
  bool GoodbyeQueued() const;

 private:
  friend struct ConnectionTestAccess;

  // Queues an answer under the lock, noting when one is refused.
  bool QueueAnswerHeld(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about);
  bool QueueStatisticsCommand(KRTRemoteControlPendingCmd* command, uint32_t id);

  const KRTDefClass& connection;
  ConnectionQueues queues;
  UnsentCommands unsentCommands;
  uint32_t unsentUserCommands = 0;
  bool goodbyeQueued = false;
  time_point endBy = time_point::max();
  SendStanding sendStanding;
  int64_t lastRefusedMicros = 0;
  Ending ending;
};
