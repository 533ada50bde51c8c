#include "link/KRTRemoteControlUDPListeningThread.h"

#include <poll.h>
#include <pthread.h>

#include <cerrno>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "link/KRTLiveThreads.h"
#include "link/KRTRemoteControl.h"
#include "link/KRTUDPSock.h"
#include "link/KRTWakeEvent.h"
#include "link/ListenFailure.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

KRTRemoteControlUDPListeningThread::KRTRemoteControlUDPListeningThread(KRTRemoteControl* owner,
                                                                       KRTNetAddr* localAddress)
    : KRTDefClass(kKRTClassRemoteControlUDPListeningThread), owner(owner) {
  wake = owner->AddListenerWake(&slot);
  owner->AddRef();
  socket = new KRTUDPSock(localAddress, owner->GetUdpListeningPort());
  ReportSocket();
}

KRTRemoteControlUDPListeningThread::~KRTRemoteControlUDPListeningThread() {
  KRTReleaseRef(socket);  // closes it
  KRTReleaseRef(owner);
}

bool KRTRemoteControlUDPListeningThread::Start(KRTRemoteControl* owner, const char* localAddress) {
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(localAddress, kKRTParseAny));
  auto* listener = new KRTRemoteControlUDPListeningThread(owner, address.get());
  std::shared_ptr<KRTLiveThreads> live = owner->listeners;
  live->Started();
  try {
    std::thread([listener, live] { listener->Run(live); }).detach();
    return true;
  } catch (const std::system_error&) {
    listener->Release();
    live->Ended();
    return false;
  }
}

void KRTRemoteControlUDPListeningThread::Run(std::shared_ptr<KRTLiveThreads> live) {
  pthread_setname_np(pthread_self(), "krt-listen");  // for top -H, debuggers and the benchmarks
  std::vector<uint8_t> buffer(kDatagramCapacity);
  while (owner->IsRunning()) {
    try {
      RebindIfPortChanged();
      ReceiveOrWake(buffer.data());
    } catch (const std::bad_alloc&) {
      // A datagram that did not fit in memory is dropped; listening goes on.
    }
  }
  Release();  // lets go of the remote control and closes the socket
  live->Ended();
}

void KRTRemoteControlUDPListeningThread::RebindIfPortChanged() {
  uint16_t port = owner->GetUdpListeningPort();
  if (socket->GetPort() == port) return;
  KRTRef<KRTNetAddr> local = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(socket->GetLocalAddress()));
  KRTUDPSock* old = socket;
  socket = new KRTUDPSock(local.get(), port);
  old->Release();
  ReportSocket();
}

void KRTRemoteControlUDPListeningThread::ReportSocket() {
  ListenFailure failure;
  if (socket->GetHandle() < 0) {
    failure.port = socket->GetPort();
    failure.error = socket->GetOpenError() != 0 ? socket->GetOpenError() : EIO;  // 0 would read as listening
    if (KRTNetAddr* local = socket->GetLocalAddress()) failure.address = local->ToString(true);
  }
  owner->ReportListening(slot, failure);
}

void KRTRemoteControlUDPListeningThread::ReceiveOrWake(uint8_t* buffer) {
  // The wake is polled beside the socket: a stop or a new port ends the wait
  // at once, and at rest the thread does not run at all.
  pollfd entries[2] = {{socket->GetHandle(), POLLIN, 0}, {wake->GetHandle(), POLLIN, 0}};
  const int timeout = wake->GetHandle() >= 0 ? -1 : int(kPassLength.count());
  // A socket that could not be bound (-1) is left out of the poll.
  const int count = poll(entries, 2, timeout);
  if (count <= 0) return;  // EINTR or the pass without a wake event is over
  if (entries[1].revents != 0) wake->Drain();
  // An error pending on the socket is read (and so cleared) like a datagram.
  if (entries[0].revents != 0) Receive(buffer);
}

void KRTRemoteControlUDPListeningThread::Receive(uint8_t* buffer) {
  size_t received = 0;
  uint32_t scopeId = 0;
  KRTRef<KRTNetAddr> sender = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr());
  socket->ReceiveFrom(buffer, kDatagramCapacity, &received, sender.get(), nullptr, &scopeId);
  int32_t family = sender->GetType();
  if (received > 0 && (family == kKRTAddrIPv4 || family == kKRTAddrIPv6))
    owner->HandleDatagram(buffer, received, sender.get(), scopeId);
}
