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

// The login goes out first, through the outbox as every frame does.
void KRTRemoteControlTCPRemoteConnectionThread::SendLogin() {
  outboxEnd = BuildLoginFrame(outbox.data(), owner);
  lastSendProgress = Clock::now();
  if (outboxEnd == 0) owner->SetState(kKRTStateOnline);
}

void KRTRemoteControlTCPRemoteConnectionThread::RunPass() {
  bool moreToBuild = false;
  if (outboxSent == outboxEnd) moreToBuild = FillOutbox();
  if (outboxSent < outboxEnd) SendOutbox();
  if (!IsLoggingInOrIn()) return;  // a send failed or stalled, or the goodbye has left
  AwaitAndReceive(WaitLimit(moreToBuild));
}

bool KRTRemoteControlTCPRemoteConnectionThread::FillOutbox() {
  outboxSent = outboxEnd = 0;
  // Each command is taken out of the queues under the connection's lock,
  // built and released without it.
  while (!goodbyeBuilt) {
    if (outboxEnd >= kOutboxBatch) return true;  // the rest goes in the next pass
    KRTRef<KRTRemoteControlPendingCmd> command = KRTRef<KRTRemoteControlPendingCmd>::Adopt(owner->TakeCommandToSend());
    if (!command) break;
    const uint32_t length = BuildCommandFrame(outbox.data() + outboxEnd, command->GetType(), command->GetPayload());
    if (length == 0) {
      owner->NoteUnsentCommand(command->GetType());
      continue;
    }
    outboxEnd += length;
    goodbyeBuilt = command->GetType() == kKRTMsgDisconnect;
  }
  lastSendProgress = Clock::now();
  return false;
}

void KRTRemoteControlTCPRemoteConnectionThread::SendOutbox() {
  size_t sent = 0;
  // A frame sent in part would leave the stream out of step with the
  // service: a send that fails, or stalls, ends the connection.
  if (socket->SendAvailable(outbox.data() + outboxSent, outboxEnd - outboxSent, &sent) != kKRTStatusSuccess) {
    owner->SetState(kKRTStateOnline);
    return;
  }
  const Clock::time_point now = Clock::now();
  if (sent > 0) {
    outboxSent += sent;
    lastSendProgress = now;
  } else if (now - lastSendProgress >= std::chrono::milliseconds(kKRTSendTimeoutMs)) {
    owner->SetState(kKRTStateOnline);
    return;
  }
  if (outboxSent == outboxEnd && goodbyeBuilt) owner->SetState(kKRTStateOnline);
}

std::chrono::milliseconds KRTRemoteControlTCPRemoteConnectionThread::WaitLimit(bool moreToBuild) const {
  using std::chrono::milliseconds;
  if (moreToBuild) return milliseconds(0);
  const bool wakes = owner->wake.GetHandle() >= 0;
  const milliseconds idle = wakes && owner->GetState() == kKRTStateConnected ? kLoggedInReceiveWait : kReceiveWait;
  const Clock::time_point now = Clock::now();
  Clock::time_point until = now + idle;
  if (outboxSent < outboxEnd) {
    until = std::min(until, lastSendProgress + milliseconds(kKRTSendTimeoutMs));
  } else {
    until = std::min(until, owner->NextStatisticsRequestDue());
  }
  return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(until - now));
}

void KRTRemoteControlTCPRemoteConnectionThread::AwaitAndReceive(std::chrono::milliseconds limit) {
  // While the answers the service asked for are over their bound, nothing
  // more is read: its requests wait in the socket, and TCP holds it back.
  const bool heldBack = owner->AnswersOverLimit();
  if (heldBack) NoteHeldBackBytes();
  short events = heldBack ? 0 : POLLIN;
  if (outboxSent < outboxEnd) events |= POLLOUT;
  pollfd waits[2] = {{socket->GetHandle(), events, 0}, {owner->wake.GetHandle(), POLLIN, 0}};
  const bool wakes = waits[1].fd >= 0;
  const int count = poll(waits, wakes ? 2 : 1, int(limit.count()));
  if (count <= 0) return;  // the time is up, or a signal cut the wait short
  if (wakes && (waits[1].revents & POLLIN)) owner->wake.Drain();
  const short ended = heldBack ? POLLHUP | POLLERR | POLLNVAL : POLLIN | POLLHUP | POLLERR | POLLNVAL;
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
  size_t bytes = 0;
  const KRTStatus status = socket->Receive(received.FreeSpace(), received.FreeSize(), &bytes);
  if (status != kKRTStatusSuccess) {
    owner->SetState(kKRTStateOnline);  // the service closed the connection, or it broke
    return;
  }
  if (bytes == 0) return;
  HandlingReceived handling(*owner, *socket);
  received.Commit(bytes, [this](const uint8_t* frame, size_t length) {
    DispatchFrame(frame, length, owner, kKRTTransportTCP);
  });
}

void KRTRemoteControlTCPRemoteConnectionThread::Finish() {
  owner->ClearPendingCommands();
  owner->SetUser(nullptr);
  owner->wake.Close();
  Release();  // lets go of the connection and closes the socket
}
