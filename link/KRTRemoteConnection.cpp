#include "link/KRTRemoteConnection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "link/ConnectionAccess.h"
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
#include "model/KRTUnitGroup.h"

KRTRemoteConnection::KRTRemoteConnection(KRTDaemon* daemon, KRTNetAddr* address,
                                         KRTRemoteUser* user, uint8_t notDiscovered)
    : KRTCommandQueue(kKRTClassRemoteConnection), notDiscovered(notDiscovered) {
  RegisterConnectionRecord();
  SetDaemon(daemon);
  SetAddress(address);
  SetUser(user);
  GetCurrentTimeOfDay(&creationTime);
}

KRTRemoteConnection::~KRTRemoteConnection() {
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
    old = Swap(this, user, value);
    if (old) old->SetInUse(0);
    if (value) value->SetInUse(1);
  }
  ReleaseOld(old);
}

void KRTRemoteConnection::QueueCommand(int32_t type, KRTDefClass* payload) {
  QueueCommand(new KRTRemoteControlPendingCmd(type, payload));
}

// The group a statistics request asks about, or null for any other command
// (one with another payload goes to the FIFO, where the builder refuses it).
static KRTUnitGroup* StatisticsGroupOf(const KRTRemoteControlPendingCmd& command) {
  KRTDefClass* payload = command.GetPayload();
  if (command.GetType() != kKRTMsgRequestStatistics || !payload) return nullptr;
  if (payload->GetClassId() != kKRTClassUnitGroup) return nullptr;
  return static_cast<KRTUnitGroup*>(payload);
}

void KRTRemoteConnection::QueueCommand(KRTRemoteControlPendingCmd* command) {
  if (!command) return;
  if (const KRTUnitGroup* group = StatisticsGroupOf(*command)) {
    const uint32_t id = group->GetId();  // the group's lock, before the connection's
    bool wasEmpty, queued;
    try {
      KRTLock hold(this);
      wasEmpty = queues.Statistics().Waiting() == 0;
      queued = queues.Statistics().Queue(id, command);
    } catch (const std::bad_alloc&) {
      command->Release();
      throw;
    }
    if (!queued) command->Release();
    if (queued && wasEmpty) wake.Signal();
    return;
  }
  bool wasEmpty, queued;
  try {
    KRTLock hold(this);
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
    return;
  }
  // The thread waits only once it has found the queue empty: a command
  // behind others is taken without a wake (the tick queues dozens at once).
  if (wasEmpty) wake.Signal();
}

void KRTRemoteConnection::QueueStatisticsRequests(const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  // The ids are read before the connection's lock is taken.
  std::vector<std::pair<uint32_t, KRTUnitGroup*>> asked;
  asked.reserve(groups.size());
  for (const KRTRef<KRTUnitGroup>& group : groups) {
    if (group) asked.emplace_back(group->GetId(), group.get());
  }
  bool wasEmpty, waiting;
  {
    KRTLock hold(this);
    StatisticsRequests& requests = queues.Statistics();
    wasEmpty = requests.Waiting() == 0;
    // A command is made only for a group that gets a request: most have one
    // waiting or unanswered.
    for (const auto& [id, group] : asked) {
      if (requests.MayQueue(id)) requests.Queue(id, new KRTRemoteControlPendingCmd(kKRTMsgRequestStatistics, group));
    }
    waiting = requests.Waiting() > 0;
  }
  if (wasEmpty && waiting) wake.Signal();
}

ConnectionQueues::Next KRTRemoteConnection::TakeNext(const ConnectionQueues::Let& let, FlowClock::time_point now) {
  for (;;) {
    ConnectionQueues::Next next;
    {
      KRTLock hold(this);
      next = queues.Take(let, now);
    }
    if (!next.isGroup && !next.isStatistics) return next;
    // A group asked about as the request leaves, or a group of the answer
    // for every group: one the model no longer holds, or whose delete is
    // asked, is left out (the service drops a request for a group it does
    // not hold, and would not answer it).
    KRTRef<KRTUnitGroup> group;
    if (KRTRef<KRTDaemon> model = ShareDaemon(this)) {
      KRTLock hold(model.get());
      KRTUnitGroup* held = model->FindUnitGroupById(next.groupId);
      if (next.isGroup || !model->AwaitsDeleteAnswer(next.groupId)) group = KRTRef<KRTUnitGroup>::Share(held);
    }
    if (next.isStatistics) {
      if (group) return next;
      {
        KRTLock hold(this);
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

FlowClock::time_point KRTRemoteConnection::NextToSendAt(const ConnectionQueues::Let& let,
                                                        FlowClock::time_point now) const {
  KRTLock hold(this);
  return queues.NextAt(let, now);
}

void KRTRemoteConnection::GroupsAhead(std::vector<KRTRef<KRTUnitGroup>>& groups) const {
  KRTLock hold(this);
  queues.GroupsAhead(groups);
}

bool KRTRemoteConnection::TakeProbeAllowance(FlowClock::time_point now, FlowClock::time_point* until) {
  KRTLock hold(this);
  if (queues.Statistics().TakeAllowance(now)) return true;
  *until = queues.Statistics().NextSlot(now);
  return false;
}

void KRTRemoteConnection::SettleStatistics(uint32_t id, bool merged) {
  KRTLock hold(this);
  if (merged)
    queues.Statistics().Merge(id);
  else
    queues.Statistics().Unsend(id);
}

void KRTRemoteConnection::AskStatisticsAgain(const std::vector<uint32_t>& ids) {
  KRTLock hold(this);
  for (uint32_t id : ids) queues.Statistics().GiveUp(id);
}

void KRTRemoteConnection::NoteAnswerBuilt(int32_t type, uint32_t length) {
  KRTLock hold(this);
  queues.NoteAnswerBuilt(type, length);
}

void KRTRemoteConnection::QueueAnswer(int32_t type, KRTDefClass* payload) {
  auto answer = KRTRef<KRTRemoteControlPendingCmd>::Adopt(new KRTRemoteControlPendingCmd(type, payload));
  bool wasEmpty, queued;
  {
    KRTLock hold(this);
    wasEmpty = !queues.AnswersWaiting();
    queued = QueueAnswerHeld(answer.get(), DispatchAnswers::About{payload, 0});
  }
  if (!queued) return;  // merged into the one waiting, or refused; released here, outside the lock
  answer.Detach();
  if (wasEmpty) wake.Signal();
}

void KRTRemoteConnection::QueueUnitAnswer(int32_t type, uint64_t unitAddress,
                                          const std::function<KRTRef<KRTDefClass>()>& makeCopy) {
  const DispatchAnswers::About about = DispatchAnswers::AboutUnit(unitAddress);
  {
    // A flood asks about the same units again and again: no copy for a
    // request merged into the answer that waits.
    KRTLock hold(this);
    if (queues.AnswerWaits(type, about)) return;
  }
  KRTRef<KRTDefClass> copy = makeCopy();  // the unit's lock, outside the connection's
  if (!copy) return;
  auto answer = KRTRef<KRTRemoteControlPendingCmd>::Adopt(new KRTRemoteControlPendingCmd(type, copy.get()));
  bool wasEmpty, queued;
  {
    KRTLock hold(this);
    wasEmpty = !queues.AnswersWaiting();
    queued = QueueAnswerHeld(answer.get(), about);
  }
  if (!queued) return;
  answer.Detach();
  if (wasEmpty) wake.Signal();
}

bool KRTRemoteConnection::QueueAnswerHeld(KRTRemoteControlPendingCmd* answer, const DispatchAnswers::About& about) {
  const uint64_t refusedBefore = queues.RefusedRequests();
  const bool queued = queues.QueueAnswer(answer, about);
  if (queues.RefusedRequests() != refusedBefore) lastRefusedMicros = StandingClock::NowMicros();
  return queued;
}

bool KRTRemoteConnection::AllGroupsAnswerCovers(uint64_t listChanges) const {
  KRTLock hold(this);
  return queues.AllGroupsAnswerCovers(listChanges);
}

void KRTRemoteConnection::QueueAllGroupsAnswer(std::vector<uint32_t> ids, uint64_t listChanges) {
  bool wasEmpty;
  {
    KRTLock hold(this);
    wasEmpty = !queues.AnswersWaiting();
    queues.QueueAllGroupsAnswer(std::move(ids), listChanges);
  }
  if (wasEmpty) wake.Signal();
}

bool KRTRemoteConnection::HasWaiting() const {
  KRTLock hold(this);
  return queues.Waiting() > 0;
}

bool KRTRemoteConnection::GroupSetWaitsToBegin() const {
  KRTLock hold(this);
  return queues.GroupSetWaitsToBegin();
}

void KRTRemoteConnection::NoteStatisticsAnswered(uint32_t id) {
  KRTLock hold(this);
  queues.Statistics().Answered(id);
}

void KRTRemoteConnection::NoteUnsentCommand(int32_t type, bool usersCommand) {
  KRTLock hold(this);
  ++unsentCommands.count;
  unsentCommands.lastType = type;
  if (usersCommand) ++unsentUserCommands;
}

KRTRemoteConnection::UnsentCommands KRTRemoteConnection::TakeUnsentCommands() {
  KRTLock hold(this);
  unsentUserCommands = 0;  // told
  return std::exchange(unsentCommands, UnsentCommands());
}

void KRTRemoteConnection::ClearPendingCommands() {
  // One at a time, each released outside the lock (a payload's last release
  // may take its own lock), and nothing allocated: this runs when a
  // connection ends for want of memory too.
  for (;;) {
    KRTRemoteControlPendingCmd* command;
    {
      KRTLock hold(this);
      command = queues.DropOne();
      if (!command) {
        queues.Statistics().ForgetSent();
        sendStanding = SendStanding();
        goodbyeQueued = false;
        endBy = FlowClock::time_point::max();
        return;
      }
    }
    command->Release();
  }
}

KRTRemoteConnection::SendStanding KRTRemoteConnection::GetSendStanding() const {
  KRTLock hold(this);
  SendStanding standing = sendStanding;
  standing.commandsNotReached += queues.UserCommands();
  standing.refusedRequests = queues.RefusedRequests();
  standing.lastRefusedMicros = lastRefusedMicros;
  return standing;
}

void KRTRemoteConnection::NoteFlow(int64_t readingNothingSinceMicros, uint32_t notTaken, uint32_t takenUnread,
                                   FlowClock::time_point passAt, uint64_t sent) {
  KRTLock hold(this);
  lastPassAt = passAt;
  lastPassSent = sent;
  sendStanding.stalledSinceMicros = readingNothingSinceMicros;
  sendStanding.commandsNotReached = notTaken;
  sendStanding.commandsHeld = takenUnread;
}

void KRTRemoteConnection::NoteEnding(uint32_t notTaken, uint32_t takenUnread, uint32_t shownCarriedOut,
                                     bool outOfMemory) {
  KRTLock hold(this);
  ending.notReached += notTaken + queues.UserCommands();
  ending.takenUnread += takenUnread;
  ending.shownCarriedOut += shownCarriedOut;
  ending.outOfMemory = ending.outOfMemory || outOfMemory;
  // The user's commands that could not be built go with the connection
  // too: no page is left to tell of them.
  ending.notReached += std::exchange(unsentUserCommands, 0u);
  unsentCommands = UnsentCommands();
}

KRTRemoteConnection::Ending KRTRemoteConnection::TakeEnding() {
  KRTLock hold(this);
  return std::exchange(ending, Ending());
}

void KRTRemoteConnection::EndBy(FlowClock::time_point deadline) {
  {
    KRTLock hold(this);
    endBy = std::min(endBy, deadline);
  }
  wake.Signal();
}

FlowClock::time_point KRTRemoteConnection::EndingDue() const {
  KRTLock hold(this);
  return goodbyeQueued ? endBy : FlowClock::time_point::max();
}

bool KRTRemoteConnection::IsDisconnecting() const { return GoodbyeQueued() && IsThreadRunning(); }

bool KRTRemoteConnection::GoodbyeQueued() const {
  KRTLock hold(this);
  return goodbyeQueued;
}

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
  NoteConnectFailure(ConnectFailure::kNone);
  KRTRef<KRTNetAddr> peer;
  uint32_t scope;
  {
    KRTLock hold(this);
    if (!address) return nullptr;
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
  return socket.Detach();
}

bool KRTRemoteConnection::AwaitLogin() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + kLoginLimit;
  while (GetState() == kKRTStateConnecting && Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  KRTLock hold(this);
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
  if (connectionThreads->Any()) return false;
  ClearPendingCommands();  // what was queued for an earlier login is not this one's
  int32_t before;
  {
    KRTLock hold(this);
    before = state;
    state = kKRTStateConnecting;
    TellStanding();
  }
  if (KRTRemoteControlTCPRemoteConnectionThread::StartConnecting(this, sourcePort, servicePort, before)) return true;
  ReplaceState(kKRTStateConnecting, before);
  return false;
}

bool KRTRemoteConnection::AbandonLogin() {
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
  QueueCommand(kKRTMsgDisconnect, nullptr);
  return !wait || WaitForThreadEnd();
}
