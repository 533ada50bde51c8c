#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "link/ConnectionQueues.h"
#include "link/ConnectionStanding.h"
#include "link/FlowClock.h"
#include "link/KRTLiveThreads.h"
#include "link/KRTWakeEvent.h"
#include "model/KRTCommandQueue.h"
#include "model/KRTRef.h"
#include "model/TimeOfDay.h"

class KRTDaemon;
class KRTNetAddr;
class KRTRemoteUser;
class KRTRemoteControlPendingCmd;
class KRTTCPSock;
class KRTUnitGroup;

// Connection states; the overview row shows their names.
enum KRTConnectionState : int32_t {
  kKRTStateError = 0,
  kKRTStateUnknown = 1,
  kKRTStateOffline = 2,
  kKRTStateOnline = 3,
  kKRTStateConnecting = 4,
  kKRTStateConnected = 5,
};

// One known service: its address, its model, the user it logs in with (null
// for an anonymous login), its state and standing, what waits to be sent
// (ConnectionQueues: the FIFO of commands first, then the answers to the
// service's own requests and the statistics requests by turns) and how its
// last connection ended. Everything reaches a service by queueing here; nothing
// is sent on the caller's thread, and the connection thread lets it go as
// the service reads (link/FlowRules.h). Commands queued while no connection
// thread runs are dropped before the next login: they were meant for a
// login that is over.
class KRTRemoteConnection : public KRTCommandQueue {
 public:
  KRTRemoteConnection(KRTDaemon* daemon, KRTNetAddr* address, KRTRemoteUser* user,
                      uint8_t notDiscovered);

  int32_t GetState() const;
  void SetState(int32_t value);
  int32_t GetRoleFlag() const;
  uint8_t GetNotDiscovered() const;
  void SetNotDiscovered(uint8_t value);
  // When the service was last heard from (StandingClock), which its silence
  // is counted from: a daemon record it announced, or bytes on its TCP
  // stream, stamped as they are read, not as they are handled. While the
  // connection thread is handling what it read, that is now: bytes behind
  // the frame in hand have not been looked at yet, and the program's own
  // work is no silence of the service.
  int64_t GetLastHeardMicros() const;
  // A daemon record of the service arrived now.
  void NoteDaemonRecordHeard();
  // Whether a daemon record of the service arrived since it was listed: a
  // service entered by hand shows "Unknown" until then.
  bool WasHeard() const;
  // State, flag and last record as the cap on discovered services reads
  // them. The watch, while set (the remote control's account of discovered
  // services), is told of every change of them under this lock.
  ConnectionStanding GetStanding() const;
  void SetStandingWatch(std::shared_ptr<StandingWatch> value);
  // The connection thread read bytes of the service and hands them on.
  void BeginHandlingReceived();
  // It is done with them; `moreArrived`: bytes arrived meanwhile, received
  // though not read yet.
  void EndHandlingReceived(bool moreArrived);

  // Borrowed: no reference added.
  KRTNetAddr* GetAddress() const;
  KRTRemoteUser* GetUser() const;
  KRTDaemon* GetDaemon() const;
  void SetAddress(KRTNetAddr* value);
  void SetDaemon(KRTDaemon* value);
  // The old user leaves use (in-use flag 0), the new one enters it (flag 1).
  void SetUser(KRTRemoteUser* value);

  // Appends a new command for `type` and `payload` (null allowed).
  void QueueCommand(int32_t type, KRTDefClass* payload) override;
  // Appends `command`, taking over the caller's reference. A statistics
  // request for a group that has one waiting or unread is dropped.
  void QueueCommand(KRTRemoteControlPendingCmd* command);
  // Queues the answer `type` with `payload` to a request of the service,
  // unless the same answer waits already (the request is merged into it) or
  // the answers waiting are at their bound (it is refused, and counted).
  void QueueAnswer(int32_t type, KRTDefClass* payload);
  // The same for an answer about a unit the service named by its address
  // (`unitAddress`), which carries a copy of the unit as it was asked
  // about: `makeCopy` is called only when no such answer waits.
  void QueueUnitAnswer(int32_t type, uint64_t unitAddress, const std::function<KRTRef<KRTDefClass>()>& makeCopy);
  // Whether a request for every group, asked while the service's list read
  // `listChanges`, is answered by what waits (DispatchAnswers); queues an
  // answer for the groups `ids`, in list order, taken at `listChanges`.
  bool AllGroupsAnswerCovers(uint64_t listChanges) const;
  void QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges);
  // A statistics request for each group, under one hold of the lock and
  // with one wake-up of the thread, so that it sends them together.
  void QueueStatisticsRequests(const std::vector<KRTRef<KRTUnitGroup>>& groups);
  // The service answered the statistics request for group `id`.
  void NoteStatisticsAnswered(uint32_t id);
  // Drops every waiting command and answer and forgets the unanswered
  // requests. Allocates nothing: it also runs once memory ran out.
  void ClearPendingCommands();

  // A command the connection thread could not build (its frame would be
  // longer than a frame can be) is dropped, never sent in part; it is noted
  // here so that the user hears of it on the service's page, and, when it
  // was the user's (`usersCommand`: not an answer to the service), at the
  // connection's end.
  struct UnsentCommands {
    uint32_t count = 0;
    int32_t lastType = 0;
  };
  void NoteUnsentCommand(int32_t type, bool usersCommand);
  // What was noted since the last call, which forgets it.
  UnsentCommands TakeUnsentCommands();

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
  SendStanding GetSendStanding() const;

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
  Ending TakeEnding();
  // The connection ends by `deadline` whatever waits (the program's close):
  // its goodbye, queued by the caller, and what waits before it leave until
  // then, and what has not reached the service by then is counted. A logout
  // ends by flow::kLogoutLimit after its goodbye was queued all the same.
  void EndBy(FlowClock::time_point deadline);

  // Why the last login made no TCP connection, as far as this computer
  // knows; kNone when it did or the service refused it.
  enum class ConnectFailure { kNone, kPortHeld, kNoDescriptor, kNoCipher };
  ConnectFailure GetConnectFailure() const;

  // The interface index through which an IPv6 link-local service is reached
  // (0 for every other address). Kept beside the address: it belongs to this
  // machine, not to the service, and no record carries it.
  void SetScopeId(uint32_t value);

  // Opens the TCP connection from `sourcePort` to the service's `servicePort`
  // (at most kConnectLimit), starts the connection thread, which sends the
  // login, and waits at most kLoginLimit for the answer. 1 when logged in,
  // else 0: the state is then unchanged when no TCP connection was made,
  // and 3 otherwise. Waits first for a thread of an earlier login to end.
  int Connect(uint16_t sourcePort, uint16_t servicePort);
  // The start's connect: as Connect, but the connection thread opens the TCP
  // connection, sends the login and gives it up after kLoginLimit on its
  // own, so that the caller does not wait. The state is 4 from the call on;
  // back to what it was when no TCP connection was made, 3 when the login
  // got no answer. False, the state unchanged, while a thread of an earlier
  // login runs or when no thread could be started.
  bool StartConnect(uint16_t sourcePort, uint16_t servicePort);
  // Gives up a login in progress (state 4): state 3, which its thread sees
  // on its next pass. False when no login was in progress.
  bool AbandonLogin();
  // Queues a disconnect command, the logout, which ends within
  // flow::kLogoutLimit; with `wait`, returns once the connection thread has
  // ended (true) or flow::kThreadEndLimit has passed (false).
  bool Disconnect(bool wait);
  bool WaitForThreadEnd();
  // Whether a connection thread runs: it holds the socket and the wake
  // event until it ends.
  bool IsThreadRunning() const { return connectionThreads->Any(); }
  // Whether a logout is under way: a goodbye is queued and the connection
  // thread still runs.
  bool IsDisconnecting() const;

  static constexpr int kConnectLimitMs = 3000;
  static constexpr std::chrono::milliseconds kLoginLimit{2000};

 protected:
  ~KRTRemoteConnection() override;

 private:
  friend class KRTRemoteControlTCPRemoteConnectionThread;
  friend struct ConnectionTestAccess;

  // For the connection thread. The next thing to send at `now` of what
  // `let` lets go (ConnectionQueues); a statistics request or a group of an
  // answer for every group that the model no longer holds is skipped.
  ConnectionQueues::Next TakeNext(const ConnectionQueues::Let& let, FlowClock::time_point now);
  // When TakeNext gives something next, as things stand
  // (ConnectionQueues::NextAt).
  FlowClock::time_point NextToSendAt(const ConnectionQueues::Let& let, FlowClock::time_point now) const;
  // The groups of the first commands waiting that the service reads while it
  // holds their group (ConnectionQueues::GroupsAhead).
  void GroupsAhead(std::vector<KRTRef<KRTUnitGroup>>& groups) const;
  // A probe's share of the statistics allowance, taken when it lets one go
  // at `now`; else false, and `until` gets when it may.
  bool TakeProbeAllowance(FlowClock::time_point now, FlowClock::time_point* until);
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
  // The thread's account after a pass: since when (StandingClock) the
  // service has answered nothing while the user's commands wait, 0 while
  // none waits; of the user's commands sent, those its system did not take
  // and those it took that it did not show it read; the pass's moment and
  // where its stream stands.
  void NoteFlow(int64_t readingNothingSinceMicros, uint32_t notTaken, uint32_t takenUnread,
                FlowClock::time_point passAt, uint64_t sent);
  // The thread ends: of the user's commands sent, `notTaken` did not reach
  // the service and `takenUnread` it took without showing it read them,
  // `shownCarriedOut` of which the page shows carried out;
  // before the queues are emptied.
  void NoteEnding(uint32_t notTaken, uint32_t takenUnread, uint32_t shownCarriedOut, bool outOfMemory);
  // When a goodbye must have reached the service (max() while the
  // connection may wait): the close's deadline, once a goodbye is queued.
  FlowClock::time_point EndingDue() const;
  // Whether a goodbye waits in the queue or has been taken.
  bool GoodbyeQueued() const;
  void NoteConnectFailure(ConnectFailure value);

  // The socket connected to the service, or null, with why noted
  // (GetConnectFailure).
  KRTTCPSock* OpenServiceSocket(uint16_t sourcePort, uint16_t servicePort);
  // Waits for the answer to the login; true when logged in.
  bool AwaitLogin();
  // Sets the state to `value` when it is `expected`; false otherwise.
  bool ReplaceState(int32_t expected, int32_t value);
  // The caller holds the lock and has just changed the standing.
  void TellStanding() const;
  // Queues an answer under the lock, noting when one is refused.
  bool QueueAnswerHeld(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about);

 private:
  int32_t state = kKRTStateOnline;
  int32_t roleFlag = 1;  // always set in the controller: the model only marks
  KRTNetAddr* address = nullptr;
  KRTRemoteUser* user = nullptr;
  KRTTimeOfDay creationTime;
  int64_t lastHeardMicros = StandingClock::NowMicros();
  bool heard = false;
  uint8_t notDiscovered = 0;
  KRTDaemon* daemon = nullptr;
  ConnectionQueues queues;
  UnsentCommands unsentCommands;
  uint32_t unsentUserCommands = 0;
  bool goodbyeQueued = false;
  FlowClock::time_point endBy = FlowClock::time_point::max();
  SendStanding sendStanding;
  // The moment of the connection thread's last pass, on the flow's clock,
  // and the bytes it had sent by then.
  FlowClock::time_point lastPassAt{};
  uint64_t lastPassSent = 0;
  int64_t lastRefusedMicros = 0;
  Ending ending;
  ConnectFailure connectFailure = ConnectFailure::kNone;
  bool handlingReceived = false;
  uint32_t scopeId = 0;
  std::shared_ptr<StandingWatch> standingWatch;
  // Ends the connection thread's wait for data when a command is queued.
  // Open only while the thread runs: a service that is not logged in holds
  // no descriptor (a lab announces hundreds).
  KRTWakeEvent wake{false};
  // Shared with the thread, which reports its end after releasing this object.
  std::shared_ptr<KRTLiveThreads> connectionThreads = std::make_shared<KRTLiveThreads>();
};
