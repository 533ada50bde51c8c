#include "link/KRTRemoteControlUDPListeningThread.h"

#include <pthread.h>

#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "link/KRTLiveThreads.h"
#include "link/KRTRemoteControl.h"
#include "link/KRTUDPSock.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

using Clock = std::chrono::steady_clock;

KRTRemoteControlUDPListeningThread::KRTRemoteControlUDPListeningThread(KRTRemoteControl* owner,
                                                                       KRTNetAddr* localAddress)
    : KRTDefClass(kKRTClassRemoteControlUDPListeningThread), owner(owner) {
  owner->AddRef();
  socket = new KRTUDPSock(localAddress, owner->GetUdpListeningPort());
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
      ReceiveOnePass(buffer.data());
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
  // The new socket first: it listens while the old one takes its close pause.
  KRTUDPSock* old = socket;
  socket = new KRTUDPSock(local.get(), port);
  old->Release();
}

void KRTRemoteControlUDPListeningThread::ReceiveOnePass(uint8_t* buffer) {
  const Clock::time_point end = Clock::now() + kPassLength;
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return;
    bool ready = false;
    if (socket->WaitReadable(int(left.count()), &ready) != kKRTStatusSuccess) {
      // A socket that could not be bound receives nothing; the pass still
      // lasts its time, so that a port change or the end is noticed.
      std::this_thread::sleep_for(left);
      return;
    }
    if (!ready) return;
    size_t received = 0;
    uint32_t scopeId = 0;
    KRTRef<KRTNetAddr> sender = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr());
    socket->ReceiveFrom(buffer, kDatagramCapacity, &received, sender.get(), nullptr, &scopeId);
    int32_t family = sender->GetType();
    if (received > 0 && (family == kKRTAddrIPv4 || family == kKRTAddrIPv6)) {
      owner->HandleDatagram(buffer, received, sender.get(), scopeId);
      return;
    }
  }
}
