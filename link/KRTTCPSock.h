#pragma once
#include <chrono>

#include "link/KRTSock.h"

// Stream socket of one connection to a service: address reuse on,
// non-blocking from its set-up on.
class KRTTCPSock : public KRTSock {
 public:
  KRTTCPSock(KRTNetAddr* localAddress, uint16_t port);
  KRTStatus Open(socklen_t addressLength) override;

  // Connects to the peer, waiting at most timeoutMs, then turns keep-alive
  // on. A failed attempt leaves the socket closed, its system error number
  // in GetOpenError(). An IPv6 link-local peer needs the index of the
  // interface it is reached through.
  KRTStatus Connect(const KRTNetAddr* peer, uint16_t peerPort, int timeoutMs, uint32_t peerScopeId = 0);
  // The bytes handed to the system that the peer's system has not yet
  // acknowledged, sent or not; false when the system cannot tell.
  bool UnacknowledgedBytes(size_t* bytes) const;
  // Of those, the bytes not yet sent; false when the system cannot tell.
  bool UnsentBytes(size_t* bytes) const;
  // The path's smoothed round trip as the system measures it; false when
  // it cannot tell.
  bool SmoothedRoundTrip(std::chrono::microseconds* roundTrip) const;
  // Ends the connection so that nothing still held here reaches the peer
  // later and no trace of it holds the local port: a reset. The peer's
  // program still reads what its system took before the reset; what was
  // not taken, unsent here or on the network, never reaches it.
  void Abort();
  // Reads what has arrived, at most `capacity` bytes, without blocking:
  // `received` stays 0 when nothing was there; kKRTStatusNotConnected when
  // the peer has closed its end.
  KRTStatus Receive(uint8_t* buffer, size_t capacity, size_t* received);

 protected:
  ~KRTTCPSock() override = default;
  KRTStatus SetUpKind() override;
};
