/*
 * The shared base of the program's sockets. The constructor turns the local address and port into
 * a stored sockaddr, and a kind's Open later hands OpenAs its socket type to create, configure and
 * bind a descriptor from it. OpenAs calls the kind's own SetUpKind step between the common options
 * and the bind. Every failed step goes through FailOpen or Fail, which close the descriptor, set
 * the handle to -1 and keep the system's error number for GetOpenError. WaitFor and SendAvailable
 * then act on that one handle.
 */
#include "link/KRTSock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>

#include "link/SocketError.h"
#include "model/SockAddr.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds left until the deadline, rounded up so that a wait never
// spins on a fraction of a millisecond.
int RemainingMs(Clock::time_point deadline) {
  // A deadline 1.2 ms away gives 2, not 1, so the last wait does not end early and loop with 0; a
  // deadline already past gives 0, which makes poll only check.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

// A peer that closes its end must not end the program: sends carry
// MSG_NOSIGNAL, and SIGPIPE is ignored for the descriptors that do not.
void IgnoreBrokenPipe() {
  // The signal setting is process-wide, so only the first socket built sets it, even when threads
  // build sockets at once.
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace

KRTSock::KRTSock(KRTNetAddr* address, uint16_t localPort) : KRTDefClass(kKRTClassSock) {
  IgnoreBrokenPipe();
  // Only fills addressStorage, which OpenAs and GetAddressLength read later; the kind's
  // constructor opens the socket.
  ToSockAddr(address, localPort, &addressStorage);
  SetLocalAddress(address);
  // Written under the lock because GetPort reads it under the lock.
  KRTLock hold(this);
  port = localPort;
}

KRTSock::~KRTSock() {
  {
    KRTLock hold(this);
    KRTReleaseRef(localAddress);
  }
  // Close takes no lock, so it runs after the lock is let go.
  Close();
}

void KRTSock::Close() {
  if (handle >= 0) {
    // shutdown acts on the connection itself, so the peer sees its end even if the descriptor is
    // shared.
    shutdown(handle, SHUT_RDWR);
    close(handle);
  }
  // With -1 a second Close does nothing, and later operations return kKRTStatusBadSocket.
  handle = -1;
}

void KRTSock::Reset() { SetLocalAddress(nullptr); }

void KRTSock::SetLocalAddress(KRTNetAddr* address) {
  KRTLock hold(this);
  KRTReplaceRef(localAddress, address);
}

KRTNetAddr* KRTSock::GetLocalAddress() const {
  KRTLock hold(this);
  return localAddress;
}

uint16_t KRTSock::GetPort() const {
  KRTLock hold(this);
  return port;
}

socklen_t KRTSock::GetAddressLength() const {
  switch (addressStorage.ss_family) {
    case AF_INET: return sizeof(sockaddr_in);
    case AF_INET6: return sizeof(sockaddr_in6);
    default: return 0;
  }
}

void KRTSock::FromSockAddr(const sockaddr_storage& in, KRTNetAddr* address, uint16_t* port) {
  uint16_t networkPort = 0;
  if (in.ss_family == AF_INET) {
    const auto* in4 = reinterpret_cast<const sockaddr_in*>(&in);
    if (address) address->SetRaw(reinterpret_cast<const uint8_t*>(&in4->sin_addr), kKRTAddrIPv4);
    networkPort = in4->sin_port;
  } else if (in.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&in);
    if (address) address->SetRaw(in6->sin6_addr.s6_addr, kKRTAddrIPv6);
    networkPort = in6->sin6_port;
  } else if (address) {
    // An unknown family leaves the address zeroed and of unknown type, and the port 0.
    uint8_t none[16] = {};
    address->SetRaw(none, kKRTAddrUnknown);
  }
  if (port) *port = ntohs(networkPort);
}

KRTStatus KRTSock::OpenAs(int socketType, socklen_t addressLength) {
  // Closing first keeps a reopen from leaking the old descriptor; clearing openError keeps an
  // earlier failure from being reported for this attempt.
  Close();
  openError = 0;
  int family = addressStorage.ss_family;
  if (family != AF_INET && family != AF_INET6) return FailOpen(kKRTStatusInvalid, EAFNOSUPPORT);
  // SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
  handle = socket(family, socketType | SOCK_CLOEXEC, 0);
  if (handle < 0) {
    // errno is copied before MapSocketError or FailOpen can change it.
    const int error = errno;
    return FailOpen(MapSocketError(error), error);
  }
  // Address reuse lets a second controller on this machine bind the
  // discovery port beside the first: both then receive broadcast
  // announcements. (SO_REUSEPORT would instead share unicast datagrams out
  // between them, each seeing only some services.)
  if (KRTStatus status = SetOption(SOL_SOCKET, SO_REUSEADDR)) return FailOpen(status, errno);
  if (KRTStatus status = SetUpKind()) return FailOpen(status, errno);
  if (family == AF_INET6) {
    // One family per socket: IPv4 traffic needs a listener of its own.
    if (KRTStatus status = SetOption(IPPROTO_IPV6, IPV6_V6ONLY)) return FailOpen(status, errno);
  }
  if (bind(handle, reinterpret_cast<const sockaddr*>(&addressStorage), addressLength) != 0) {
    const int error = errno;
    return FailOpen(MapSocketError(error), error);
  }
  return kKRTStatusSuccess;
}

KRTStatus KRTSock::SetOption(int level, int name, int32_t value) {
  // The value defaults to 1, which turns a yes-or-no option on.
  return setsockopt(handle, level, name, &value, sizeof value) == 0 ? kKRTStatusSuccess : MapSocketError();
}

KRTStatus KRTSock::FailOpen(KRTStatus status, int error) {
  openError = error;
  return Fail(status);
}

KRTStatus KRTSock::Fail(KRTStatus status) {
  if (handle >= 0) close(handle);
  handle = -1;
  return status;
}

KRTStatus KRTSock::WaitFor(short events, int timeoutMs, bool* ready) const {
  *ready = false;
  if (handle < 0) return kKRTStatusBadSocket;
  // The deadline is fixed once, so a poll cut short by a signal waits only for what remains.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd entry{handle, events, 0};
    int count = poll(&entry, 1, RemainingMs(deadline));
    if (count > 0) {
      // POLLNVAL means the descriptor is not open; POLLERR or POLLHUP count as ready so that the
      // caller reads the error or the close.
      if (entry.revents & POLLNVAL) return kKRTStatusBadSocket;
      *ready = true;
      return kKRTStatusSuccess;
    }
    // A timeout is a success with ready still false.
    if (count == 0) return kKRTStatusSuccess;
    if (errno != EINTR) return MapSocketError();
    if (RemainingMs(deadline) == 0) return kKRTStatusSuccess;
  }
}

KRTStatus KRTSock::WaitReadable(int timeoutMs, bool* ready) const { return WaitFor(POLLIN, timeoutMs, ready); }

KRTStatus KRTSock::SendAvailable(const void* data, size_t length, size_t* sent) {
  *sent = 0;
  if (handle < 0) return kKRTStatusBadSocket;
  // Zero length returns before data is checked, so a null buffer of length 0 is accepted.
  if (length == 0) return kKRTStatusSuccess;
  if (!data) return kKRTStatusInvalid;
  for (;;) {
    const ssize_t count = send(handle, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count >= 0) {
      *sent = size_t(count);
      return kKRTStatusSuccess;
    }
    const int error = errno;
    if (error == EINTR) continue;
    // A full send buffer is a success with sent 0; the caller sends the rest later.
    return error == EAGAIN || error == EWOULDBLOCK ? kKRTStatusSuccess : MapSocketError(error);
  }
}
