#pragma once
#include "link/KRTSock.h"

// Datagram socket of a discovery listener: address reuse and broadcast on,
// a receive queue of kReceiveQueueBytes where the system allows it,
// blocking (the owner waits before it reads).
class KRTUDPSock : public KRTSock {
 public:
  static constexpr int kReceiveQueueBytes = 4 << 20;

  KRTUDPSock(KRTNetAddr* localAddress, uint16_t port);
  KRTStatus Open(socklen_t addressLength) override;

  // Takes one waiting datagram without blocking, with its sender (any of the
  // three may be null; the scope is the interface index of an IPv6
  // link-local sender, else 0). `received` stays 0 when none was waiting; a
  // datagram longer than `capacity` is dropped whole and gives
  // kKRTStatusMessageTooLong.
  KRTStatus ReceiveFrom(uint8_t* buffer, size_t capacity, size_t* received, KRTNetAddr* sender,
                        uint16_t* senderPort, uint32_t* senderScopeId = nullptr);

 protected:
  ~KRTUDPSock() override = default;
  KRTStatus SetUpKind() override;
};
