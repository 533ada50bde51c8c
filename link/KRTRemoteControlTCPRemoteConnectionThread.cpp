#include "link/KRTRemoteControlTCPRemoteConnectionThread.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

#include "link/CommandBuilder.h"
#include "link/ConnectionStanding.h"
#include "link/Dispatcher.h"
#include "link/FrameHeader.h"
#include "link/FlowRules.h"
#include "link/FrameProof.h"
#include "link/KRTLiveThreads.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "link/KRTTCPSock.h"
#include "model/KRTRef.h"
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

}  // namespace

KRTRemoteControlTCPRemoteConnectionThread::KRTRemoteControlTCPRemoteConnectionThread(KRTRemoteConnection* owner,
                                                                                     KRTTCPSock* socket)
    : KRTDefClass(kKRTClassRemoteControlTCPRemoteConnectionThread),
      owner(owner),
      socket(socket),
      // A pass builds while less than a batch is in the outbox: the frame
      // begun below the batch's end, and the probe that may follow it.
      outbox(flow::kOutboxBatch + 2 * kKRTFrameBufferSize) {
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
    const auto loginDeadline = Clock::now() + KRTRemoteConnection::kLoginLimit;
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
  if (Clock::now() >= deadline) owner->AbandonLogin();
}

// The login goes out first, through the outbox and the window as every
// frame does: the daemon record that answers it proves it read.
void KRTRemoteControlTCPRemoteConnectionThread::SendLogin() {
  outboxEnd = BuildLoginFrame(outbox.data(), owner);
  if (outboxEnd == 0) {
    // The user's record could not be written: without the cipher library
    // its password cannot be sent, which the login's message says.
    if (!RecordCipherAvailable()) owner->NoteConnectFailure(KRTRemoteConnection::ConnectFailure::kNoCipher);
    owner->SetState(kKRTStateOnline);
    return;
  }
  window.NoteSent(outboxEnd, ExpectedAnswer(outbox.data(), outboxEnd), FlowWindow::Kind::kOther, Clock::now());
}

void KRTRemoteControlTCPRemoteConnectionThread::RunPass() {
  if (!IsLoggingInOrIn()) return;
  ReadAcknowledged(Clock::now());
  bool moreToBuild = false;
  if (AllHanded() && !goodbyeBuilt) moreToBuild = FillOutbox();
  if (!AllHanded()) SendOutbox();
  if (IsLoggingInOrIn() && (goodbyeBuilt || owner->GoodbyeQueued())) EndAfterGoodbye(Clock::now());
  PublishFlow();
  if (!IsLoggingInOrIn()) return;  // a send failed, or the goodbye is done
  AwaitAndReceive(WaitLimit(moreToBuild));
}

bool KRTRemoteControlTCPRemoteConnectionThread::FillOutbox() {
  outboxStreamStart += outboxEnd;
  outboxSent = outboxEnd = 0;
  const Clock::time_point now = Clock::now();
  BuildGoodbyeAhead(now);
  ProbeWhenWanted(now);
  // Each command is taken out of the queues under the connection's lock,
  // built and released without it.
  while (!goodbyeBuilt && window.Admits()) {
    if (outboxEnd >= flow::kOutboxBatch) return true;  // the rest goes in the next pass
    const bool groupSetMayBegin = Clock::now() >= window.GroupSetMayBeginAt();
    const ConnectionQueues::Next next =
        owner->TakeNext(window.StatisticsMayGo(), outboxStreamStart + outboxEnd, groupSetMayBegin);
    if (!next.command) break;
    auto command = KRTRef<KRTRemoteControlPendingCmd>::Adopt(next.command);
    const int32_t type = command->GetType();
    FlowWindow::Kind kind = FlowWindow::Kind::kOther;
    if (next.isStatistics) kind = FlowWindow::Kind::kStatistics;
    else if (!next.isAnswer && IsUserCommand(type)) kind = FlowWindow::Kind::kUserCommand;
    if (!Build(*command, kind, next.isAnswer)) continue;
    if (type == kKRTMsgDisconnect) goodbyeBuilt = true;
    if (next.isGroup) window.NoteGroupAnswerSent(outboxStreamStart + outboxEnd);
  }
  return false;
}

void KRTRemoteControlTCPRemoteConnectionThread::ProbeWhenWanted(Clock::time_point now) {
  if (goodbyeBuilt || !window.WantsProbe(now)) return;
  auto probe = KRTRef<KRTRemoteControlPendingCmd>::Adopt(owner->TakeProbe(window.HeldGroup()));
  if (!probe && window.HeldGroup() != 0 && owner->NextStatisticsSlot() > now) return;  // a moment later
  // Sent, or no group to ask about: the next try waits its while either way.
  window.NoteProbeTried(now);
  if (probe) Build(*probe, FlowWindow::Kind::kProbe, false);
}

bool KRTRemoteControlTCPRemoteConnectionThread::Build(const KRTRemoteControlPendingCmd& command,
                                                       FlowWindow::Kind kind, bool isAnswer) {
  uint8_t* frame = outbox.data() + outboxEnd;
  const uint32_t length = BuildCommandFrame(frame, command.GetType(), command.GetPayload());
  if (length == 0) {
    owner->NoteUnsentCommand(command.GetType());
    return false;
  }
  outboxEnd += length;
  // The answers to the service's requests prove nothing: no answer of its
  // comes back for them.
  const FrameAnswer expects = isAnswer ? FrameAnswer() : ExpectedAnswer(frame, length);
  window.NoteSent(outboxStreamStart + outboxEnd, expects, kind, Clock::now());
  return true;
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

void KRTRemoteControlTCPRemoteConnectionThread::ReadAcknowledged(Clock::time_point now) {
  window.NoteAcknowledged(AcknowledgedUpTo(), now);
}

void KRTRemoteControlTCPRemoteConnectionThread::EndAfterGoodbye(Clock::time_point now) {
  // The service closes the connection once it has read the goodbye, which
  // ends the thread on its own. Until then it is waited for while it shows
  // life: what it sends, or its system taking what is on its way.
  if (now >= owner->EndingDue()) {
    owner->SetState(kKRTStateOnline);  // the program's close
    return;
  }
  const Clock::time_point life =
      std::max({owner->GoodbyeQueuedAt(), lastReceived, window.LastAcknowledged()});
  if (now - life >= flow::kGoodbyeLifeLimit) owner->SetState(kKRTStateOnline);
}

void KRTRemoteControlTCPRemoteConnectionThread::BuildGoodbyeAhead(Clock::time_point now) {
  const Clock::time_point due = owner->EndingDue();
  if (goodbyeBuilt || due == Clock::time_point::max() || now < due - flow::kGoodbyeAheadBefore) return;
  const uint32_t length = BuildCommandFrame(outbox.data() + outboxEnd, kKRTMsgDisconnect, nullptr);
  outboxEnd += length;
  window.NoteSent(outboxStreamStart + outboxEnd, FrameAnswer(), FlowWindow::Kind::kOther, now);
  goodbyeBuilt = true;
}

void KRTRemoteControlTCPRemoteConnectionThread::PublishFlow() {
  // Stamped on the standing clock when first seen, as every time that
  // decides a service's standing is.
  const Clock::time_point since = window.AcknowledgingNothingSince();
  if (since != stalledSince) {
    stalledSince = since;
    stalledSinceMicros = since == Clock::time_point() ? 0 : StandingClock::NowMicros();
  }
  owner->NoteFlow(window.ProvenRead(), stalledSinceMicros, window.UserCommandsUnacknowledged());
}

bool KRTRemoteControlTCPRemoteConnectionThread::UnsentPastLowWater() const {
  size_t unsent = 0;
  return socket->UnsentBytes(&unsent) && unsent >= size_t(flow::kUnsentLowWater);
}

std::chrono::milliseconds KRTRemoteControlTCPRemoteConnectionThread::WaitLimit(bool moreToBuild) const {
  using std::chrono::milliseconds;
  if (moreToBuild || framesWaiting) return milliseconds(0);
  const bool wakes = owner->wake.GetHandle() >= 0;
  const milliseconds idle = wakes && owner->GetState() == kKRTStateConnected ? kLoggedInReceiveWait : kReceiveWait;
  const Clock::time_point now = Clock::now();
  Clock::time_point until = now + idle;
  // A full window, or a goodbye not yet taken, moves on as the service's
  // system acknowledges: the socket tells once it has sent most of what it
  // held (POLLOUT, AwaitAndReceive); what is on the network is looked at
  // now and then.
  const bool unacknowledged = window.SentEnd() > window.Acknowledged();
  const bool waitsForTheSystem = (!window.Admits() && owner->HasWaiting()) || goodbyeBuilt;
  if (unacknowledged && waitsForTheSystem && AllHanded() && !UnsentPastLowWater())
    until = std::min(until, now + flow::kAcknowledgementLook);
  if (goodbyeBuilt || owner->GoodbyeQueued()) until = std::min(until, now + flow::kEndingLook);
  if (!goodbyeBuilt) {
    const Clock::time_point probe = window.NextProbeDue();
    if (probe != Clock::time_point::max()) until = std::min(until, std::max(probe, owner->NextStatisticsSlot()));
  }
  if (AllHanded() && window.Admits()) {
    until = std::min(until, owner->NextStatisticsRequestDue());
    if (owner->GroupSetWaitsToBegin()) {
      // Its last set acknowledged a while ago, or the acknowledgement looked for.
      const Clock::time_point begins = window.GroupSetMayBeginAt();
      until = std::min(until, begins == Clock::time_point::max() ? now + flow::kAcknowledgementLook : begins);
    }
  }
  return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(until - now));
}

void KRTRemoteControlTCPRemoteConnectionThread::AwaitAndReceive(std::chrono::milliseconds limit) {
  if (framesWaiting) {
    HandReceivedShare();
    return;
  }
  short events = POLLIN;
  // The outbox waits for room in the socket; a full window for the socket
  // to send what it holds.
  if (!AllHanded() || (!window.Admits() && UnsentPastLowWater())) events |= POLLOUT;
  pollfd waits[2] = {{socket->GetHandle(), events, 0}, {owner->wake.GetHandle(), POLLIN, 0}};
  const bool wakes = waits[1].fd >= 0;
  const int count = poll(waits, wakes ? 2 : 1, int(limit.count()));
  if (count <= 0) return;  // the time is up, or a signal cut the wait short
  if (wakes && (waits[1].revents & POLLIN)) owner->wake.Drain();
  if (waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReceiveWaiting();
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
  lastReceived = Clock::now();
  received.Take(bytes);
  HandReceivedShare();
}

void KRTRemoteControlTCPRemoteConnectionThread::HandReceivedShare() {
  // An answer comes once its frame was taken: the acknowledgement the
  // answers are matched against is read before them.
  ReadAcknowledged(Clock::now());
  HandlingReceived handling(*owner, *socket);
  const Clock::time_point until = Clock::now() + flow::kDispatchShare;
  framesWaiting = received.HandSome([this](const uint8_t* frame, size_t length) { TakeFrame(frame, length); },
                                    [until] { return Clock::now() >= until; });
}

void KRTRemoteControlTCPRemoteConnectionThread::TakeFrame(const uint8_t* frame, size_t length) {
  window.NoteAnswer(AnswerOf(frame, length), Clock::now());
  DispatchFrame(frame, length, owner, kKRTTransportTCP);
}

uint64_t KRTRemoteControlTCPRemoteConnectionThread::AcknowledgedUpTo() const {
  const uint64_t handed = outboxStreamStart + outboxSent;
  size_t unacknowledged = 0;
  if (socket->UnacknowledgedBytes(&unacknowledged) && unacknowledged <= handed) return handed - unacknowledged;
  return window.ProvenRead();
}

void KRTRemoteControlTCPRemoteConnectionThread::Finish() {
  // What the service's system acknowledged reached it: it reads that even
  // after the reset below. So does what had left this computer by the
  // reset itself, which goes behind it: the service's system may not have
  // acknowledged it yet (it acknowledges in its own time), but it takes it
  // before it learns of the reset. The rest is counted.
  ReadAcknowledged(Clock::now());
  if (serviceClosed) {
    socket->Close();
  } else {
    const uint64_t handed = outboxStreamStart + outboxSent;
    size_t unsent = 0;
    if (socket->Abort(&unsent) && unsent <= handed) window.NoteAcknowledged(handed - unsent, Clock::now());
  }
  owner->NoteEnding(window.UserCommandsUnacknowledged(), outOfMemory);
  owner->ClearPendingCommands();
  owner->SetUser(nullptr);
  owner->wake.Close();
  Release();  // lets go of the connection and the socket
}
