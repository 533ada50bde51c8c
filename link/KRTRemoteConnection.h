#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "link/ConnectionOutgoing.h"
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

// One known service as the pages see it: its address, its model, the user it
// logs in with (null for an anonymous login), its state and standing, and
// its login and logout. What waits to be sent, what the connection thread
// takes of it and how the sending ends are its ConnectionOutgoing, guarded
// by this connection's lock; the connection forwards the calls of the
// pages and the dispatcher to it and wakes its thread for what they queue.
// Everything reaches a service by queueing here; nothing is sent on the
// caller's thread, and the connection thread lets it go as the service
// reads (link/FlowRules.h). Commands queued while no connection thread runs
// are dropped before the next login: they were meant for a login that is
// over.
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

  // What is queued and how the sending stands and ends: each call is its
  // ConnectionOutgoing's, which says what it does; the calls that queue
  // wake the connection thread as that says.
  using UnsentCommands = ConnectionOutgoing::UnsentCommands;
  using SendStanding = ConnectionOutgoing::SendStanding;
  using Ending = ConnectionOutgoing::Ending;

  // Appends a new command for `type` and `payload` (null allowed).
  void QueueCommand(int32_t type, KRTDefClass* payload) override;
  // Appends `command`, taking over the caller's reference
  // (ConnectionOutgoing::QueueCommand).
  void QueueCommand(KRTRemoteControlPendingCmd* command);
  void QueueAnswer(int32_t type, KRTDefClass* payload);
  void QueueUnitAnswer(int32_t type, uint64_t unitAddress, const std::function<KRTRef<KRTDefClass>()>& makeCopy);
  bool AllGroupsAnswerCovers(uint64_t listChanges) const { return outgoing.AllGroupsAnswerCovers(listChanges); }
  void QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges);
  void QueueStatisticsRequests(const std::vector<KRTRef<KRTUnitGroup>>& groups);
  void NoteStatisticsAnswered(uint32_t id) { outgoing.NoteStatisticsAnswered(id); }
  void ClearPendingCommands() { outgoing.ClearPendingCommands(); }
  UnsentCommands TakeUnsentCommands() { return outgoing.TakeUnsentCommands(); }
  SendStanding GetSendStanding() const { return outgoing.GetSendStanding(); }
  Ending TakeEnding() { return outgoing.TakeEnding(); }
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
  // What waits to be sent and how the sending ends, under this lock; the
  // connection thread takes from it directly.
  ConnectionOutgoing outgoing{*this};
};
