/*
 * The TCP kind of socket. Its constructor opens and binds a non-blocking stream socket, and
 * Connect joins it to a peer of the same family within a timeout, turning keepalive on once
 * connected. Further calls read the kernel's send queue and round trip, returning false when it
 * cannot say. Abort ends the connection with a reset, and Receive reads without waiting.
 */
#include "link/KRTTCPSock.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "link/SocketError.h"
#include "model/SockAddr.h"

KRTTCPSock::KRTTCPSock(KRTNetAddr* localAddress, uint16_t port) : KRTSock(localAddress, port) {
  // A failed Open leaves the handle at -1 and the reason in GetOpenError for the caller to check.
  Open(GetAddressLength());
}

KRTStatus KRTTCPSock::Open(socklen_t addressLength) { return OpenAs(SOCK_STREAM, addressLength); }

KRTStatus KRTTCPSock::SetUpKind() {
  int flags = fcntl(handle, F_GETFL);
  // Non-blocking makes connect return EINPROGRESS instead of waiting, so Connect can bound the
  // wait.
  if (flags < 0 || fcntl(handle, F_SETFL, flags | O_NONBLOCK) < 0) return MapSocketError();
  return kKRTStatusSuccess;
}

KRTStatus KRTTCPSock::Connect(const KRTNetAddr* peer, uint16_t peerPort, int timeoutMs, uint32_t peerScopeId) {
  if (handle < 0) return kKRTStatusBadSocket;
  sockaddr_storage target;
  socklen_t length = ToSockAddr(peer, peerPort, &target);
  // Families must match: an IPv6 socket is IPv6-only, so it cannot reach an IPv4 peer.
  if (length == 0 || target.ss_family != addressStorage.ss_family) return Fail(kKRTStatusInvalid);
  if (target.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&target)->sin6_scope_id = peerScopeId;
  if (connect(handle, reinterpret_cast<const sockaddr*>(&target), length) != 0) {
    int error = errno;
    // The attempt goes on in the background; an interrupted one as well.
    if (error != EINPROGRESS && error != EINTR) return FailOpen(MapSocketError(error), error);
    bool ready = false;
    // POLLOUT marks the end of the attempt, failed or not; SO_ERROR tells which.
    if (KRTStatus status = WaitFor(POLLOUT, timeoutMs, &ready)) return Fail(status);
    if (!ready) return FailOpen(kKRTStatusOther, ETIMEDOUT);
    int result = 0;
    socklen_t resultLength = sizeof result;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &result, &resultLength) != 0) return Fail(MapSocketError());
    if (result != 0) return FailOpen(MapSocketError(result), result);
  }
  if (KRTStatus status = SetOption(SOL_SOCKET, SO_KEEPALIVE)) return Fail(status);
  return kKRTStatusSuccess;
}

bool KRTTCPSock::UnacknowledgedBytes(size_t* bytes) const {
  int outstanding = 0;
  // SIOCOUTQ counts bytes not yet acknowledged, sent or not, and SIOCOUTQNSD only the unsent ones:
  // 3000 and 1000 mean 2000 bytes are on the network.
  if (handle < 0 || ioctl(handle, SIOCOUTQ, &outstanding) != 0 || outstanding < 0) return false;
  *bytes = size_t(outstanding);
  return true;
}

bool KRTTCPSock::UnsentBytes(size_t* bytes) const {
  int unsent = 0;
  if (handle < 0 || ioctl(handle, SIOCOUTQNSD, &unsent) != 0 || unsent < 0) return false;
  *bytes = size_t(unsent);
  return true;
}

bool KRTTCPSock::SmoothedRoundTrip(std::chrono::microseconds* roundTrip) const {
  tcp_info info{};
  socklen_t length = sizeof info;
  if (handle < 0 || getsockopt(handle, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return false;
  *roundTrip = std::chrono::microseconds(info.tcpi_rtt);
  return true;
}

void KRTTCPSock::Abort() {
  if (handle < 0) return;
  // Linger on with zero time makes close drop unsent data and send a reset, leaving no TIME_WAIT
  // behind.
  const linger reset{1, 0};
  (void)setsockopt(handle, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(handle);
  handle = -1;
}

KRTStatus KRTTCPSock::Receive(uint8_t* buffer, size_t capacity, size_t* received) {
  *received = 0;
  if (handle < 0) return kKRTStatusBadSocket;
  if (!buffer || capacity == 0) return kKRTStatusInvalid;  // 0 would read as a close
  ssize_t count = recv(handle, buffer, capacity, MSG_DONTWAIT);
  if (count > 0) {
    *received = size_t(count);
    return kKRTStatusSuccess;
  }
  // recv returning 0 is the peer's orderly close.
  if (count == 0) return kKRTStatusNotConnected;
  int error = errno;
  // Nothing waiting, or an interrupted read, is a success with received 0.
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR ? kKRTStatusSuccess : MapSocketError(error);
}
