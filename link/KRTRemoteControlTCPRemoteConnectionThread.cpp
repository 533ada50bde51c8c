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
#include "link/KRTLiveThreads.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "link/KRTTCPSock.h"
#include "model/KRTRef.h"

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
    if (std::chrono::steady_clock::now() - began >= KRTRemoteControlTCPRemoteConnectionThread::kLongHandling)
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
      outbox(kOutboxBatch + kKRTFrameBufferSize) {
  // The outbox holds at most one frame of a header and more past a batch.
  userCommandEnds.reserve(kOutboxBatch / kKRTFrameHeaderSize + 2);
  owner->AddRef();
  if (socket) socket->AddRef();
}

KRTRemoteControlTCPRemoteConnectionThread::~KRTRemoteControlTCPRemoteConnectionThread() {
  KRTReleaseRef(socket);  // the last reference: closes it after its pause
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
  // What the socket keeps unsent is a batch at most: the rest waits in the
  // queues, where a command the user gives goes before the answers a
  // flooding service asked for, not behind megabytes of them in the socket.
  // Without the option (an old kernel) the socket keeps what it will.
  int most = int(kOutboxBatch);
  (void)setsockopt(socket->GetHandle(), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &most, sizeof most);
}

void KRTRemoteControlTCPRemoteConnectionThread::EndLoginWhenLate(Clock::time_point deadline) {
  if (Clock::now() >= deadline) owner->AbandonLogin();
}

void KRTRemoteControlTCPRemoteConnectionThread::EndWhenGoodbyeLate() {
  if (Clock::now() >= owner->GoodbyeDue()) owner->SetState(kKRTStateOnline);
}

// The login goes out first, through the outbox as every frame does.
void KRTRemoteControlTCPRemoteConnectionThread::SendLogin() {
  outboxEnd = BuildLoginFrame(outbox.data(), owner);
  lastSendProgressMicros = StandingClock::NowMicros();
  if (outboxEnd == 0) owner->SetState(kKRTStateOnline);
}

void KRTRemoteControlTCPRemoteConnectionThread::RunPass() {
  EndWhenGoodbyeLate();
  if (!IsLoggingInOrIn()) return;
  bool moreToBuild = false;
  if (outboxSent == outboxEnd) moreToBuild = FillOutbox();
  if (outboxSent < outboxEnd) SendOutbox();
  NoteSending();
  if (!IsLoggingInOrIn()) return;  // a send failed, or the goodbye has left
  AwaitAndReceive(WaitLimit(moreToBuild));
}

bool KRTRemoteControlTCPRemoteConnectionThread::FillOutbox() {
  outboxStreamStart += outboxEnd;
  outboxSent = outboxEnd = 0;
  userCommandEnds.clear();
  userCommandsSent = 0;
  lastSendProgressMicros = StandingClock::NowMicros();
  // Answers go in whole batches, so that a service that reads slowly still
  // gets them at its pace.
  const bool answersToo = owner->MayAnswer(outboxStreamStart);
  // Each command is taken out of the queues under the connection's lock,
  // built and released without it.
  while (!goodbyeBuilt) {
    if (outboxEnd >= kOutboxBatch) return true;  // the rest goes in the next pass
    KRTRef<KRTRemoteControlPendingCmd> command =
        KRTRef<KRTRemoteControlPendingCmd>::Adopt(owner->TakeCommandToSend(outboxStreamStart + outboxEnd, answersToo));
    if (!command) break;
    const uint32_t length = BuildCommandFrame(outbox.data() + outboxEnd, command->GetType(), command->GetPayload());
    if (length == 0) {
      owner->NoteUnsentCommand(command->GetType());
      continue;
    }
    outboxEnd += length;
    // Room was reserved for as many frames as the outbox holds.
    if (IsUserCommand(command->GetType())) userCommandEnds.push_back(outboxEnd);
    goodbyeBuilt = command->GetType() == kKRTMsgDisconnect;
  }
  return false;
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
  if (sent > 0) {
    outboxSent += sent;
    lastSendProgressMicros = StandingClock::NowMicros();
    while (userCommandsSent < userCommandEnds.size() && userCommandEnds[userCommandsSent] <= outboxSent)
      ++userCommandsSent;
  }
  if (outboxSent == outboxEnd && goodbyeBuilt) owner->SetState(kKRTStateOnline);
}

uint32_t KRTRemoteControlTCPRemoteConnectionThread::UserCommandsInOutbox() const {
  return uint32_t(userCommandEnds.size() - userCommandsSent);
}

void KRTRemoteControlTCPRemoteConnectionThread::NoteSending() {
  owner->NoteSending(outboxSent < outboxEnd ? lastSendProgressMicros : 0, UserCommandsInOutbox());
}

std::chrono::milliseconds KRTRemoteControlTCPRemoteConnectionThread::WaitLimit(bool moreToBuild) const {
  using std::chrono::milliseconds;
  if (moreToBuild || framesWaiting) return milliseconds(0);
  const bool wakes = owner->wake.GetHandle() >= 0;
  const milliseconds idle = wakes && owner->GetState() == kKRTStateConnected ? kLoggedInReceiveWait : kReceiveWait;
  const Clock::time_point now = Clock::now();
  Clock::time_point until = std::min(now + idle, owner->GoodbyeDue());
  if (outboxSent == outboxEnd) until = std::min({until, owner->NextStatisticsRequestDue(), owner->AnswersDue()});
  return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(until - now));
}

void KRTRemoteControlTCPRemoteConnectionThread::AwaitAndReceive(std::chrono::milliseconds limit) {
  // While the answers the service asked for are over their bound, nothing
  // more is read or handed over: its requests wait in the socket, and TCP
  // holds it back.
  const bool heldBack = owner->AnswersOverLimit();
  if (framesWaiting && !heldBack) {
    HandReceivedShare();
    return;
  }
  if (heldBack) NoteHeldBackBytes();
  short events = heldBack || framesWaiting ? 0 : POLLIN;
  if (outboxSent < outboxEnd) events |= POLLOUT;
  pollfd waits[2] = {{socket->GetHandle(), events, 0}, {owner->wake.GetHandle(), POLLIN, 0}};
  const bool wakes = waits[1].fd >= 0;
  const int count = poll(waits, wakes ? 2 : 1, int(limit.count()));
  if (count <= 0) return;  // the time is up, or a signal cut the wait short
  if (wakes && (waits[1].revents & POLLIN)) owner->wake.Drain();
  const short ended = events & POLLIN ? POLLIN | POLLHUP | POLLERR | POLLNVAL : POLLHUP | POLLERR | POLLNVAL;
  if (waits[0].revents & ended) ReceiveWaiting();
}

void KRTRemoteControlTCPRemoteConnectionThread::NoteHeldBackBytes() {
  // Bytes the service sent and this program holds back are no silence of
  // the service.
  bool arrived = false;
  socket->WaitReadable(0, &arrived);
  if (!arrived) return;
  owner->BeginHandlingReceived();
  owner->EndHandlingReceived(false);
}

void KRTRemoteControlTCPRemoteConnectionThread::ReceiveWaiting() {
  // A broken connection that reports itself while whole frames wait: the
  // next send fails.
  if (framesWaiting) return;
  size_t bytes = 0;
  uint8_t* space = received.FreeSpace();
  const KRTStatus status = socket->Receive(space, received.FreeSize(), &bytes);
  if (status != kKRTStatusSuccess) {
    owner->SetState(kKRTStateOnline);  // the service closed the connection, or it broke
    return;
  }
  if (bytes == 0) return;
  received.Take(bytes);
  HandReceivedShare();
}

void KRTRemoteControlTCPRemoteConnectionThread::HandReceivedShare() {
  HandlingReceived handling(*owner, *socket);
  const Clock::time_point until = Clock::now() + kDispatchShare;
  framesWaiting = received.HandSome(
      [this](const uint8_t* frame, size_t length) { DispatchFrame(frame, length, owner, kKRTTransportTCP); },
      [until] { return Clock::now() >= until; });
}

void KRTRemoteControlTCPRemoteConnectionThread::Finish() {
  owner->NoteEnding(UserCommandsInOutbox(), outOfMemory);
  owner->ClearPendingCommands();
  owner->SetUser(nullptr);
  owner->wake.Close();
  Release();  // lets go of the connection and closes the socket
}
