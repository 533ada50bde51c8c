#include "link/KRTRemoteControlTCPRemoteConnectionThread.h"

#include <poll.h>
#include <pthread.h>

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

KRTRemoteControlTCPRemoteConnectionThread::KRTRemoteControlTCPRemoteConnectionThread(KRTRemoteConnection* owner,
                                                                                     KRTTCPSock* socket)
    : KRTDefClass(kKRTClassRemoteControlTCPRemoteConnectionThread),
      owner(owner),
      socket(socket),
      sendBuffer(kKRTFrameBufferSize) {
  owner->AddRef();
  if (socket) socket->AddRef();
}

KRTRemoteControlTCPRemoteConnectionThread::~KRTRemoteControlTCPRemoteConnectionThread() {
  KRTReleaseRef(socket);  // the last reference: closes it after its pause
  KRTReleaseRef(owner);
}

bool KRTRemoteControlTCPRemoteConnectionThread::Start(KRTRemoteConnection* owner, KRTTCPSock* socket) {
  return Launch(new KRTRemoteControlTCPRemoteConnectionThread(owner, socket));
}

bool KRTRemoteControlTCPRemoteConnectionThread::StartConnecting(KRTRemoteConnection* owner, uint16_t sourcePort,
                                                                uint16_t servicePort, int32_t stateBefore) {
  auto* thread = new KRTRemoteControlTCPRemoteConnectionThread(owner, nullptr);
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
  } catch (const std::system_error&) {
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
  if (socket || OpenSocket()) {
    Serve();
    Finish();
  } else {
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
    SendLogin();
    const auto loginDeadline = std::chrono::steady_clock::now() + KRTRemoteConnection::kLoginLimit;
    while (IsLoggingInOrIn()) {
      EndLoginWhenLate(loginDeadline);
      if (SendNextCommand()) {
        // Commands of a burst leave about one per millisecond.
        std::this_thread::sleep_for(kPassPause);
      } else {
        ReceiveFrames();
      }
    }
  } catch (const std::bad_alloc&) {
    // What a service sent (or what we built for it) did not fit in memory:
    // that ends this connection as a broken stream would, never the program.
    // Whatever the model got so far is whole: each change holds its locks
    // and references in scope objects.
    owner->SetState(kKRTStateOnline);
  }
}

void KRTRemoteControlTCPRemoteConnectionThread::EndLoginWhenLate(std::chrono::steady_clock::time_point deadline) {
  if (std::chrono::steady_clock::now() >= deadline) owner->AbandonLogin();
}

void KRTRemoteControlTCPRemoteConnectionThread::SendLogin() {
  uint32_t length = BuildLoginFrame(sendBuffer.data(), owner);
  if (length == 0 || socket->Send(sendBuffer.data(), length) != kKRTStatusSuccess) {
    owner->SetState(kKRTStateOnline);
  }
}

bool KRTRemoteControlTCPRemoteConnectionThread::SendNextCommand() {
  // Taken out of the FIFO under the connection's lock, built, sent and
  // released without it.
  KRTRef<KRTRemoteControlPendingCmd> command =
      KRTRef<KRTRemoteControlPendingCmd>::Adopt(owner->TakePendingCommand());
  if (!command) return false;
  uint32_t length = BuildCommandFrame(sendBuffer.data(), command->GetType(), command->GetPayload());
  if (length == 0) owner->NoteUnsentCommand(command->GetType());
  // A frame sent in part would leave the stream out of step with the
  // service: a send that fails ends the connection.
  bool sent = length == 0 || socket->Send(sendBuffer.data(), length) == kKRTStatusSuccess;
  if (!sent || command->GetType() == kKRTMsgDisconnect) owner->SetState(kKRTStateOnline);
  return true;
}

void KRTRemoteControlTCPRemoteConnectionThread::ReceiveFrames() {
  pollfd waits[2] = {{socket->GetHandle(), POLLIN, 0}, {owner->wake.GetHandle(), POLLIN, 0}};
  const bool wakes = waits[1].fd >= 0;
  const auto wait = wakes && owner->GetState() == kKRTStateConnected ? kLoggedInReceiveWait : kReceiveWait;
  int count = poll(waits, wakes ? 2 : 1, int(wait.count()));
  if (count <= 0) return;  // the time is up, or a signal cut the wait short
  if (waits[1].revents & POLLIN) owner->wake.Drain();
  if (!(waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return;
  size_t bytes = 0;
  KRTStatus status = socket->Receive(received.FreeSpace(), received.FreeSize(), &bytes);
  if (status != kKRTStatusSuccess) {
    owner->SetState(kKRTStateOnline);  // the service closed the connection, or it broke
    return;
  }
  received.Commit(bytes, [this](const uint8_t* frame, size_t length) {
    DispatchFrame(frame, length, owner, kKRTTransportTCP);
  });
}

void KRTRemoteControlTCPRemoteConnectionThread::Finish() {
  owner->ClearPendingCommands();
  owner->SetUser(nullptr);
  Release();  // lets go of the connection and closes the socket
}
