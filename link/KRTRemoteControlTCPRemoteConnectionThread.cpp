#include "link/KRTRemoteControlTCPRemoteConnectionThread.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "link/CommandBuilder.h"
#include "link/ConnectionAccess.h"
#include "link/ConnectionOutgoing.h"
#include "link/ConnectionStanding.h"
#include "link/Dispatcher.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/FrameProof.h"
#include "link/KRTLiveThreads.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "link/KRTTCPSock.h"
#include "model/KRTClassId.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCipher.h"

namespace {

// While the thread hands what it read to the model, the service counts as
// heard; a long handling looks at the socket when it is done, so that bytes
// that arrived meanwhile count from then.
class HandlingReceived {
 public:
  HandlingReceived(KRTRemoteConnection& connection, const KRTTCPSock& socket)
      : connection(connection), socket(socket), began(std::chrono::steady_clock::now()) {
    connection.BeginHandlingReceived();
  }
  ~HandlingReceived() {
    bool moreArrived = false;
    if (std::chrono::steady_clock::now() - began >= flow::kLongHandling)
      socket.WaitReadable(0, &moreArrived);
    connection.EndHandlingReceived(moreArrived);
  }
  HandlingReceived(const HandlingReceived&) = delete;
  HandlingReceived& operator=(const HandlingReceived&) = delete;

 private:
  KRTRemoteConnection& connection;
  const KRTTCPSock& socket;
  const std::chrono::steady_clock::time_point began;
};

// What a frame taken from the queues is, for the flow's rules.
ConnectionFlow::Kind KindOf(const ConnectionQueues::Next& next, int32_t type) {
  if (next.isStatistics) return ConnectionFlow::Kind::kStatistics;
  if (!next.isAnswer && IsUserCommand(type)) return ConnectionFlow::Kind::kUserCommand;
  return ConnectionFlow::Kind::kOther;
}

// The id of the group a command is about; none for another payload.
std::optional<uint32_t> GroupIdOf(const KRTRemoteControlPendingCmd& command) {
  const KRTDefClass* payload = command.GetPayload();
  if (!payload || payload->GetClassId() != kKRTClassUnitGroup) return std::nullopt;
  return static_cast<const KRTUnitGroup*>(payload)->GetId();
}

}  // namespace

KRTRemoteControlTCPRemoteConnectionThread::KRTRemoteControlTCPRemoteConnectionThread(KRTRemoteConnection* owner,
                                                                                     KRTTCPSock* socket)
    : KRTDefClass(kKRTClassRemoteControlTCPRemoteConnectionThread),
      owner(owner),
      outgoing(owner->outgoing),
      socket(socket),
      // A pass builds while less than a batch is in the outbox: the frame
      // begun below the batch's end, the probe that may follow it, and a
      // goodbye that goes ahead of what waits.
      outbox(flow::kOutboxBatch + 2 * kKRTFrameBufferSize + kKRTFrameHeaderSize) {
  owner->AddRef();
  if (socket) socket->AddRef();
}

KRTRemoteControlTCPRemoteConnectionThread::~KRTRemoteControlTCPRemoteConnectionThread() {
  KRTReleaseRef(socket);  // closed by Finish, or never connected
  KRTReleaseRef(owner);
}

// A thread that could not be made for want of memory is a login that failed,
// never an exception on the caller's thread.
bool KRTRemoteControlTCPRemoteConnectionThread::Start(KRTRemoteConnection* owner, KRTTCPSock* socket) {
  KRTRemoteControlTCPRemoteConnectionThread* thread;
  try {
    thread = new KRTRemoteControlTCPRemoteConnectionThread(owner, socket);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return Launch(thread);
}

bool KRTRemoteControlTCPRemoteConnectionThread::StartConnecting(KRTRemoteConnection* owner, uint16_t sourcePort,
                                                                uint16_t servicePort, int32_t stateBefore) {
  KRTRemoteControlTCPRemoteConnectionThread* thread;
  try {
    thread = new KRTRemoteControlTCPRemoteConnectionThread(owner, nullptr);
  } catch (const std::bad_alloc&) {
    return false;
  }
  thread->sourcePort = sourcePort;
  thread->servicePort = servicePort;
  thread->stateBefore = stateBefore;
  return Launch(thread);
}

bool KRTRemoteControlTCPRemoteConnectionThread::Launch(KRTRemoteControlTCPRemoteConnectionThread* thread) {
  std::shared_ptr<KRTLiveThreads> live = thread->owner->connectionThreads;
  live->Started();
  try {
    std::thread([thread, live] { thread->Run(live); }).detach();
    return true;
  } catch (const std::exception&) {  // no thread (system_error) or no memory for one (bad_alloc)
    thread->Release();
    live->Ended();
    return false;
  }
}

bool KRTRemoteControlTCPRemoteConnectionThread::IsLoggingInOrIn() const {
  int32_t state = owner->GetState();
  return state == kKRTStateConnecting || state == kKRTStateConnected;
}

void KRTRemoteControlTCPRemoteConnectionThread::Run(std::shared_ptr<KRTLiveThreads> live) {
  pthread_setname_np(pthread_self(), "krt-connection");  // for top -H, debuggers and the benchmarks
  // Without a descriptor for it the thread wakes by its time limits only.
  owner->wake.Open();
  if (socket || OpenSocket()) {
    Serve();
    Finish();
  } else {
    owner->wake.Close();
    Release();  // lets go of the connection
  }
  live->Ended();  // the last act: the connection may be gone by now
}

bool KRTRemoteControlTCPRemoteConnectionThread::OpenSocket() {
  try {
    socket = owner->OpenServiceSocket(sourcePort, servicePort);
  } catch (const std::bad_alloc&) {
    socket = nullptr;
  }
  if (socket) return true;
  // Unless the login was given up meanwhile, the state is the one before.
  owner->ReplaceState(kKRTStateConnecting, stateBefore);
  return false;
}

void KRTRemoteControlTCPRemoteConnectionThread::Serve() {
  try {
    if (!IsLoggingInOrIn()) return;  // given up while the TCP connection was made
    KeepLittleUnsent();
    SendLogin();
    const auto loginDeadline = Clock::Now() + KRTRemoteConnection::kLoginLimit;
    while (IsLoggingInOrIn()) {
      EndLoginWhenLate(loginDeadline);
      RunPass();
    }
  } catch (const std::bad_alloc&) {
    // What a service sent (or what we built for it) did not fit in memory:
    // that ends this connection as a broken stream would, never the program.
    // Whatever the model got so far is whole: each change holds its locks
    // and references in scope objects.
    outOfMemory = true;
    try {
      owner->SetState(kKRTStateOnline);
    } catch (const std::bad_alloc&) {
      // The state is set before the discovered services' account hears of
      // it; that account, short of memory too, catches up on the next change.
    }
  }
}

void KRTRemoteControlTCPRemoteConnectionThread::KeepLittleUnsent() {
  // The socket counts as writable once it keeps little unsent, where the
  // system has the option: a full window then waits for the service to
  // take most of what waits, not for a timer.
  int least = flow::kUnsentLowWater;
  (void)setsockopt(socket->GetHandle(), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &least, sizeof least);
}

void KRTRemoteControlTCPRemoteConnectionThread::EndLoginWhenLate(Clock::time_point deadline) {
  if (Clock::Now() >= deadline) owner->AbandonLogin();
}

// The login goes out first, through the outbox and the flow as every frame
// does: the daemon record that answers it proves it read.
void KRTRemoteControlTCPRemoteConnectionThread::SendLogin() {
  outboxEnd = BuildLoginFrame(outbox.data(), owner);
  if (outboxEnd == 0) {
    // The user's record could not be written: without the cipher library
    // its password cannot be sent, which the login's message says.
    if (!RecordCipherAvailable()) owner->NoteConnectFailure(KRTRemoteConnection::ConnectFailure::kNoCipher);
    owner->SetState(kKRTStateOnline);
    return;
  }
  flow.NoteSent(outboxEnd, ExpectedAnswer(outbox.data(), outboxEnd), FrameAnswer(), ConnectionFlow::Kind::kOther,
                Clock::Now());
}

void KRTRemoteControlTCPRemoteConnectionThread::RunPass() {
  if (!IsLoggingInOrIn()) return;
  const Clock::time_point now = Clock::Now();
  ReadTaken(now);
  HandOverAskAgain();
  BuildGoodbyeAhead(now);
  if (MayBuild()) FillOutbox(now);
  if (!AllHanded()) SendOutbox();
  flow.Follow(blockedOnRead, now);
  if (IsLoggingInOrIn() && (goodbyeBuilt || outgoing.GoodbyeQueued())) EndAfterGoodbye(now);
  PublishFlow(now);
  if (!IsLoggingInOrIn()) return;  // a send failed, or the goodbye is done
  AwaitAndReceive(WaitLimit(now));
}

bool KRTRemoteControlTCPRemoteConnectionThread::MayBuild() const {
  return AllHanded() && !goodbyeBuilt && flow.WindowAdmits();
}

void KRTRemoteControlTCPRemoteConnectionThread::FillOutbox(Clock::time_point now) {
  outboxStreamStart += outboxEnd;
  outboxSent = outboxEnd = 0;
  groupSetWaits = outgoing.GroupSetWaitsToBegin();
  loggingOut = outgoing.GoodbyeQueued();
  // A probe wanted goes first, behind what went before: a backlog of
  // statistics requests would otherwise take every share of their
  // allowance ahead of it, pass after pass.
  ProbeWhenWanted(now, blockedOnRead || batchFull);
  batchFull = blockedOnRead = false;
  // Each command is taken out of the queues under the connection's lock,
  // built and released without it; the model it is held against is shared
  // once for the pass.
  const KRTRef<KRTDaemon> model = ShareDaemon(owner);
  while (!goodbyeBuilt && flow.WindowAdmits()) {
    if (outboxEnd >= flow::kOutboxBatch) {
      batchFull = true;  // the rest goes in the next pass
      break;
    }
    const ConnectionQueues::Next next = outgoing.TakeNext(WhatMayGo(now, true), now, model.get());
    if (!next.command) {
      // Frames wait that the read bound holds back.
      blockedOnRead = outgoing.NextToSendAt(WhatMayGo(now, false), now) <= now;
      break;
    }
    auto command = KRTRef<KRTRemoteControlPendingCmd>::Adopt(next.command);
    const int32_t type = command->GetType();
    const Built built = Build(*command, KindOf(next, type), next.isAnswer, now);
    if (built != Built::kSent) {
      // A statistics request merged into the one on its way counts as asked
      // until that is answered or turns late; any other is forgotten, and
      // the page's next tick asks its group again.
      if (next.isStatistics) outgoing.SettleStatistics(next.groupId, built == Built::kMerged);
      continue;
    }
    if (type == kKRTMsgDisconnect) {
      goodbyeBuilt = true;
      goodbyeEnd = StreamAt();
    }
    if (type == kKRTMsgUnitGroup && !next.isAnswer)
      if (std::optional<uint32_t> id = GroupIdOf(*command)) probes.NoteDefined(*id);
    if (next.isGroup) {
      flow.NoteGroupSetSent(StreamAt());
      groupSetWaits = outgoing.GroupSetWaitsToBegin();
    }
    // Half the read bound on its way, or half the statistics requests their
    // gate lets be: a probe now comes back while the other half is read, and
    // what waits flows on without a pause.
    if (flow.HalfTheReadBoundUnproved() || (next.isStatistics && flow.HalfTheStatisticsOnTheirWay()))
      ProbeWhenWanted(now, true);
  }
  ProbeWhenWanted(now, blockedOnRead || batchFull);
}

void KRTRemoteControlTCPRemoteConnectionThread::ProbeWhenWanted(Clock::time_point now, bool framesWait) {
  if (goodbyeBuilt || !flow.WindowAdmits() || !probes.Moment(flow, framesWait, groupSetWaits, now).now) return;
  KRTRef<KRTDaemon> model = ShareDaemon(owner);
  outgoing.GroupsAhead(groupsAhead);  // the connection's lock, before the model's
  Probes::Probe probe;
  if (model)
    probe = probes.Choose(*model, groupsAhead, flow, now);
  else
    probes.NoteNoneToAsk(now);
  groupsAhead.clear();  // their references let go of outside every lock
  if (!probe) return;   // none to ask about: not before the time the probes name
  // Within the read bound's most, whatever the service reads (one that
  // reads nothing finds a bounded few waiting): a bundle that would pass it
  // goes as its one frame (Moment left room for that).
  if (!flow.ProbeRoom(probe.frames)) probe.frames = 1;
  Clock::time_point noAllowanceUntil;
  if (!outgoing.TakeProbeAllowance(now, probe.frames, &noAllowanceUntil)) {
    probes.NoteNoAllowance(noAllowanceUntil);
    return;
  }
  KRTDefClass* about = probe.unit ? static_cast<KRTDefClass*>(probe.unit.get()) : probe.group.get();
  auto request =
      KRTRef<KRTRemoteControlPendingCmd>::Adopt(new KRTRemoteControlPendingCmd(Probes::RequestType(probe), about));
  // What the frame asks as it was built: a unit may have moved since the
  // choice. The bundle's frames go together, the first's end noted.
  const FrameAnswer chosen = probe.question;
  flow.OpenBundle(chosen);
  uint64_t firstEnd = 0;
  for (uint32_t i = 0; i < probe.frames; ++i) {
    if (Build(*request, ConnectionFlow::Kind::kProbe, false, now, &probe.question) != Built::kSent) break;
    if (i == 0) firstEnd = StreamAt();
  }
  flow.CloseBundle(chosen);
  if (firstEnd != 0) probes.NoteSent(probe, firstEnd, flow.ProvedReadPace(), flow.LastAnswerAt(), now);
}

KRTRemoteControlTCPRemoteConnectionThread::Built KRTRemoteControlTCPRemoteConnectionThread::Build(
    const KRTRemoteControlPendingCmd& command, ConnectionFlow::Kind kind, bool isAnswer, Clock::time_point now,
    FrameAnswer* asked) {
  uint8_t* frame = outbox.data() + outboxEnd;
  const uint32_t length = BuildCommandFrame(frame, command.GetType(), command.GetPayload());
  if (length == 0) {
    outgoing.NoteUnsentCommand(command.GetType(), kind == ConnectionFlow::Kind::kUserCommand);
    return Built::kNot;
  }
  // The answers to the service's requests prove nothing: no answer of its
  // comes back for them.
  const FrameAnswer expects = isAnswer ? FrameAnswer() : ExpectedAnswer(frame, length);
  // A question on its way that is not late is not asked again: its answer
  // serves both, and a second frame of it would only lag the proof.
  if (expects && kind != ConnectionFlow::Kind::kProbe && !flow.MayAsk(expects, now))
    return flow.TurnsLateLater(expects) ? Built::kMerged : Built::kAskedLater;
  if (asked) *asked = expects;
  outboxEnd += length;
  if (isAnswer) outgoing.NoteAnswerBuilt(command.GetType(), length);
  const FrameAnswer shownBy = kind == ConnectionFlow::Kind::kUserCommand ? CarryingOut(frame, length) : FrameAnswer();
  flow.NoteSent(StreamAt(), expects, shownBy, kind, now);
  return Built::kSent;
}

void KRTRemoteControlTCPRemoteConnectionThread::SendOutbox() {
  size_t sent = 0;
  // A frame sent in part would leave the stream out of step with the
  // service: a send the system refuses (the connection broke) ends it. One
  // that takes nothing is a service busy elsewhere: the rest waits.
  if (socket->SendAvailable(outbox.data() + outboxSent, outboxEnd - outboxSent, &sent) != kKRTStatusSuccess) {
    owner->SetState(kKRTStateOnline);
    return;
  }
  outboxSent += sent;
}

void KRTRemoteControlTCPRemoteConnectionThread::ReadTaken(Clock::time_point now) {
  if (now >= nextRoundTripLook) {
    std::chrono::microseconds smoothed{};
    if (socket->SmoothedRoundTrip(&smoothed)) flow.NoteRoundTrip(smoothed);
    nextRoundTripLook = now + flow::kRoundTripLook;
  }
  flow.NoteTaken(TakenUpTo(), now);
  if (goodbyeBuilt && goodbyeTakenAt == Clock::time_point() && flow.Taken() >= goodbyeEnd) goodbyeTakenAt = now;
}

void KRTRemoteControlTCPRemoteConnectionThread::HandOverAskAgain() {
  flow.TakeAskAgain(askAgain);
  if (!askAgain.empty()) outgoing.AskStatisticsAgain(askAgain);
}

void KRTRemoteControlTCPRemoteConnectionThread::PublishFlow(Clock::time_point now) {
  // Stamped on the standing clock when first seen, as every time that
  // decides a service's standing is.
  const Clock::time_point since = flow.ReadingNothingSince();
  if (since != readingNothingSince) {
    readingNothingSince = since;
    readingNothingSinceMicros =
        since == Clock::time_point()
            ? 0
            : StandingClock::NowMicros() - std::chrono::duration_cast<std::chrono::microseconds>(now - since).count();
  }
  outgoing.NoteFlow(readingNothingSinceMicros, flow.UserCommandsNotTaken(), flow.UserCommandsTakenUnread());
}

void KRTRemoteControlTCPRemoteConnectionThread::ReceiveWaiting() {
  size_t bytes = 0;
  uint8_t* space = received.FreeSpace();
  const KRTStatus status = socket->Receive(space, received.FreeSize(), &bytes);
  if (status != kKRTStatusSuccess) {
    // The service closed the connection, or it broke.
    serviceClosed = status == kKRTStatusNotConnected;
    owner->SetState(kKRTStateOnline);
    return;
  }
  if (bytes == 0) return;
  received.Take(bytes);
  HandReceivedShare();
}

void KRTRemoteControlTCPRemoteConnectionThread::HandReceivedShare() {
  // An answer comes once its frame was taken: what was taken, which the
  // answers are matched against, is read before them.
  ReadTaken(Clock::Now());
  HandlingReceived handling(*owner, *socket);
  // The share is the program's own time, whatever the flow's clock says.
  const auto until = std::chrono::steady_clock::now() + flow::kDispatchShare;
  framesWaiting = received.HandSome([this](const uint8_t* frame, size_t length) { TakeFrame(frame, length); },
                                    [until] { return std::chrono::steady_clock::now() >= until; });
}

void KRTRemoteControlTCPRemoteConnectionThread::TakeFrame(const uint8_t* frame, size_t length) {
  const Clock::time_point now = Clock::Now();
  const FrameAnswer answer = AnswerOf(frame, length);
  const ProofLedger::Proof proof = flow.NoteAnswer(answer, now);
  if (proof.matched) probes.NoteAnswer(answer, flow.Read(), now);
  flow.NoteCarriedOut(CarryingOut(frame, length));
  DispatchFrame(frame, length, owner, kKRTTransportTCP);
}

uint64_t KRTRemoteControlTCPRemoteConnectionThread::TakenUpTo() const {
  const uint64_t handed = outboxStreamStart + outboxSent;
  size_t notTaken = 0;
  if (socket->UnacknowledgedBytes(&notTaken) && notTaken <= handed) return handed - notTaken;
  return flow.Read();
}
