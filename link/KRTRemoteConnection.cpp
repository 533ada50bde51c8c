/*
 * Holds one service's connection: the login state and the last time the service was heard from,
 * the address, user and daemon it holds references to, and the queue of commands waiting to be
 * sent. All of these are read and written under the connection's own lock. Queueing calls go to
 * `outgoing` and wake the connection thread only after that lock is given back. A login runs
 * either through Connect, which opens the socket and waits for the answer here, or through
 * StartConnect, which leaves all of it to the thread. Each change of state, flag or last-heard
 * stamp is reported to the standing watch while the lock is held.
 */
#include "link/KRTRemoteConnection.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <new>
#include <thread>
#include <utility>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/IPv4Loopback.h"
#include "link/KRTConnectionRecord.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "link/KRTRemoteControlTCPRemoteConnectionThread.h"
#include "link/KRTTCPSock.h"
#include "model/KRTClassId.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"

KRTRemoteConnection::KRTRemoteConnection(KRTDaemon* daemon, KRTNetAddr* address,
                                         KRTRemoteUser* user, uint8_t notDiscovered)
    : KRTCommandQueue(kKRTClassRemoteConnection), notDiscovered(notDiscovered) {
  // Each setter below adds its own reference to the object it is given, so the caller keeps and
  // later drops its own reference.
  RegisterConnectionRecord();
  SetDaemon(daemon);
  SetAddress(address);
  SetUser(user);
  GetCurrentTimeOfDay(&creationTime);
}

KRTRemoteConnection::~KRTRemoteConnection() {
  // Setting each member to null releases the reference its setter added, and SetUser(nullptr) also
  // puts the user's in-use flag back to 0.
  SetAddress(nullptr);
  SetUser(nullptr);
  SetDaemon(nullptr);
  ClearPendingCommands();
}

int32_t KRTRemoteConnection::GetState() const {
  KRTLock hold(this);
  return state;
}

void KRTRemoteConnection::SetState(int32_t value) {
  bool changed;
  {
    // The watch is told inside the lock, as TellStanding requires, but only on a real change; the
    // wake-up waits until the lock is given back.
    KRTLock hold(this);
    changed = state != value;
    state = value;
    if (changed) TellStanding();
  }
  if (changed) wake.Signal();  // the thread sees the state at once
}

int32_t KRTRemoteConnection::GetRoleFlag() const {
  KRTLock hold(this);
  return roleFlag;
}

uint8_t KRTRemoteConnection::GetNotDiscovered() const {
  KRTLock hold(this);
  return notDiscovered;
}

void KRTRemoteConnection::SetNotDiscovered(uint8_t value) {
  KRTLock hold(this);
  if (notDiscovered == value) return;  // every datagram of a service says 0
  notDiscovered = value;
  TellStanding();
}

int64_t KRTRemoteConnection::GetLastHeardMicros() const {
  KRTLock hold(this);
  return handlingReceived ? StandingClock::NowMicros() : lastHeardMicros;
}

void KRTRemoteConnection::NoteDaemonRecordHeard() {
  KRTLock hold(this);
  lastHeardMicros = StandingClock::NowMicros();
  heard = true;
  TellStanding();
}

bool KRTRemoteConnection::WasHeard() const {
  KRTLock hold(this);
  return heard;
}

ConnectionStanding KRTRemoteConnection::GetStanding() const {
  KRTLock hold(this);
  return {state, notDiscovered, lastHeardMicros};
}

void KRTRemoteConnection::SetStandingWatch(std::shared_ptr<StandingWatch> value) {
  KRTLock hold(this);
  standingWatch = std::move(value);
}

void KRTRemoteConnection::TellStanding() const {
  // GetStanding takes the connection's lock again while the caller already holds it, so that lock
  // must let one thread take it twice.
  if (standingWatch) standingWatch->StandingChanged(this, GetStanding());
}

void KRTRemoteConnection::BeginHandlingReceived() {
  KRTLock hold(this);
  lastHeardMicros = StandingClock::NowMicros();
  handlingReceived = true;
  TellStanding();
}

void KRTRemoteConnection::EndHandlingReceived(bool moreArrived) {
  KRTLock hold(this);
  // Without new bytes the stamp set by BeginHandlingReceived stands, so silence counts from the
  // last bytes actually read.
  if (moreArrived) lastHeardMicros = StandingClock::NowMicros();
  handlingReceived = false;
  TellStanding();
}

KRTNetAddr* KRTRemoteConnection::GetAddress() const {
  KRTLock hold(this);
  return address;
}

KRTRemoteUser* KRTRemoteConnection::GetUser() const {
  KRTLock hold(this);
  return user;
}

KRTDaemon* KRTRemoteConnection::GetDaemon() const {
  KRTLock hold(this);
  return daemon;
}

// The setters swap under the lock and release the old object after giving it
// back: a last release never runs inside the connection's lock.
template <typename T>
static T* Swap(const KRTDefClass* owner, T*& member, T* value) {
  // The new object gains its reference before it can be seen through the member; the old one comes
  // back unreleased so the caller can release it outside the lock.
  if (value) value->AddRef();
  KRTLock hold(owner);
  return std::exchange(member, value);
}

template <typename T>
static void ReleaseOld(T* old) {
  if (old) old->Release();
}

void KRTRemoteConnection::SetAddress(KRTNetAddr* value) { ReleaseOld(Swap(this, address, value)); }

void KRTRemoteConnection::SetDaemon(KRTDaemon* value) { ReleaseOld(Swap(this, daemon, value)); }

void KRTRemoteConnection::SetUser(KRTRemoteUser* value) {
  KRTRemoteUser* old;
  {
    KRTLock hold(this);
    // Swap takes the lock a second time here, which keeps the swap and both in-use flags in one
    // hold.
    old = Swap(this, user, value);
    if (old) old->SetInUse(0);
    if (value) value->SetInUse(1);
  }
  ReleaseOld(old);
}

void KRTRemoteConnection::QueueCommand(int32_t type, KRTDefClass* payload) {
  QueueCommand(new KRTRemoteControlPendingCmd(type, payload));
}

// The wake-ups below come after the connection's lock is given back.
void KRTRemoteConnection::QueueCommand(KRTRemoteControlPendingCmd* command) {
  // Only a true result from `outgoing` means the thread has something new to act on.
  if (outgoing.QueueCommand(command)) wake.Signal();
}

void KRTRemoteConnection::QueueStatisticsRequests(const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  if (outgoing.QueueStatisticsRequests(groups)) wake.Signal();
}

void KRTRemoteConnection::QueueAnswer(int32_t type, KRTDefClass* payload) {
  if (outgoing.QueueAnswer(type, payload)) wake.Signal();
}

void KRTRemoteConnection::QueueUnitAnswer(int32_t type, uint64_t unitAddress,
                                          const std::function<KRTRef<KRTDefClass>()>& makeCopy) {
  if (outgoing.QueueUnitAnswer(type, unitAddress, makeCopy)) wake.Signal();
}

void KRTRemoteConnection::QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges) {
  if (outgoing.QueueAllGroupsAnswer(std::move(ids), listChanges)) wake.Signal();
}

void KRTRemoteConnection::EndBy(FlowClock::time_point deadline) {
  // The thread is woken even if nothing was queued, so it can see the deadline at once.
  outgoing.EndBy(deadline);
  wake.Signal();
}

bool KRTRemoteConnection::IsDisconnecting() const { return outgoing.GoodbyeQueued() && IsThreadRunning(); }

KRTRemoteConnection::ConnectFailure KRTRemoteConnection::GetConnectFailure() const {
  KRTLock hold(this);
  return connectFailure;
}

void KRTRemoteConnection::NoteConnectFailure(ConnectFailure value) {
  KRTLock hold(this);
  connectFailure = value;
}

void KRTRemoteConnection::SetScopeId(uint32_t value) {
  KRTLock hold(this);
  scopeId = value;
}

// What a socket's failed set-up or connect says of the login's failure.
static KRTRemoteConnection::ConnectFailure FailureOf(int error) {
  switch (error) {
    // The source port is bound, or a connection from it to this service
    // still stands (one this program ended is reset: another program's).
    case EADDRINUSE:
    case EADDRNOTAVAIL: return KRTRemoteConnection::ConnectFailure::kPortHeld;
    case EMFILE:
    case ENFILE: return KRTRemoteConnection::ConnectFailure::kNoDescriptor;
    default: return KRTRemoteConnection::ConnectFailure::kNone;
  }
}

KRTTCPSock* KRTRemoteConnection::OpenServiceSocket(uint16_t sourcePort, uint16_t servicePort) {
  // The failure is cleared first so GetConnectFailure reports only this attempt; an early null
  // return leaves it at kNone.
  NoteConnectFailure(ConnectFailure::kNone);
  KRTRef<KRTNetAddr> peer;
  uint32_t scope;
  {
    KRTLock hold(this);
    if (!address) return nullptr;
    // A copy of the address and the scope are taken under the lock, so the connect, which can take
    // up to kConnectLimitMs (3000 ms), runs without holding it.
    peer = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address));
    scope = scopeId;
  }
  const char* local;
  switch (peer->GetType()) {
    case kKRTAddrIPv4: local = IsIPv4Loopback(peer.get()) ? "127.0.0.1" : "0.0.0.0"; break;
    case kKRTAddrIPv6: local = "::"; break;
    default: return nullptr;  // a MAC address cannot be connected to
  }
  auto localAddress = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(local, kKRTParseAny));
  auto socket = KRTRef<KRTTCPSock>::Adopt(new KRTTCPSock(localAddress.get(), sourcePort));
  if (socket->Connect(peer.get(), servicePort, kConnectLimitMs, scope) != kKRTStatusSuccess) {
    NoteConnectFailure(FailureOf(socket->GetOpenError()));
    return nullptr;
  }
  // Detach passes the only reference to the caller, and Connect releases it once the thread has
  // started.
  return socket.Detach();
}

bool KRTRemoteConnection::AwaitLogin() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + kLoginLimit;
  // This checks every 5 ms until the 2000 ms limit, which is about 400 checks at most.
  while (GetState() == kKRTStateConnecting && Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  KRTLock hold(this);
  // The check and the fall back to state 3 happen in one hold, so a thread that reaches Connected
  // before this line is not overwritten; any other state, Error included, becomes 3.
  if (state == kKRTStateConnected) return true;
  state = kKRTStateOnline;
  TellStanding();
  wake.Signal();  // the thread sees the state at once and ends
  return false;
}

int KRTRemoteConnection::Connect(uint16_t sourcePort, uint16_t servicePort) {
  // Two threads on one connection would share its FIFO and its state.
  if (!WaitForThreadEnd()) return 0;
  ClearPendingCommands();  // what was queued for an earlier login is not this one's
  KRTTCPSock* socket;
  try {
    socket = OpenServiceSocket(sourcePort, servicePort);
  } catch (const std::bad_alloc&) {
    return 0;  // no memory for a connection: one that was not made
  }
  if (!socket) return 0;
  // The state is set to 4 before the thread starts, so AwaitLogin waits and the thread finds the
  // login in progress.
  SetState(kKRTStateConnecting);
  bool started = KRTRemoteControlTCPRemoteConnectionThread::Start(this, socket);
  socket->Release();  // the thread holds its own
  if (!started) {
    SetState(kKRTStateOnline);
    return 0;
  }
  return AwaitLogin() ? 1 : 0;
}

bool KRTRemoteConnection::StartConnect(uint16_t sourcePort, uint16_t servicePort) {
  // Unlike Connect, this does not wait for an earlier thread to end; it refuses at once.
  if (connectionThreads->Any()) return false;
  ClearPendingCommands();  // what was queued for an earlier login is not this one's
  int32_t before;
  {
    KRTLock hold(this);
    // `before` lets the thread, or the failure path, put back the state the connection had before
    // this call.
    before = state;
    state = kKRTStateConnecting;
    TellStanding();
  }
  if (KRTRemoteControlTCPRemoteConnectionThread::StartConnecting(this, sourcePort, servicePort, before)) return true;
  // The state is restored only if it is still 4, so an AbandonLogin made in between keeps its
  // state 3.
  ReplaceState(kKRTStateConnecting, before);
  return false;
}

bool KRTRemoteConnection::AbandonLogin() {
  // Only a login that is still in progress is given up; a connection that reached Connected is
  // left alone.
  if (!ReplaceState(kKRTStateConnecting, kKRTStateOnline)) return false;
  wake.Signal();  // the thread sees the state at once and ends
  return true;
}

bool KRTRemoteConnection::ReplaceState(int32_t expected, int32_t value) {
  KRTLock hold(this);
  if (state != expected) return false;
  state = value;
  TellStanding();
  return true;
}

bool KRTRemoteConnection::WaitForThreadEnd() { return connectionThreads->WaitUntilNone(flow::kThreadEndLimit); }

bool KRTRemoteConnection::Disconnect(bool wait) {
  // QueueCommand wakes the thread; with `wait` false this returns true without waiting.
  QueueCommand(kKRTMsgDisconnect, nullptr);
  return !wait || WaitForThreadEnd();
}
