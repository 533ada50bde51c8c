/*
 * Thin POSIX socket helpers for the test service. Bound does the create, option and bind steps
 * that TCP listeners and UDP sockets share. Once a descriptor exists, every failure goes through
 * Fail, which reports errno on stderr and closes it, so callers get -1 and no descriptor is left
 * open.
 */
#include "fakesvc/FakeSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// errno is read for the message before close can change it, and the caller's fd ends at -1.
int Fail(const char* what, int& fd) {
  std::fprintf(stderr, "fake service: %s: %s\n", what, std::strerror(errno));
  FakeClose(fd);
  return -1;
}

int SetInt(int fd, int level, int name, int value) {
  return setsockopt(fd, level, name, &value, sizeof value);
}

int Bound(int type, const std::string& address, uint16_t port) {
  sockaddr_storage local{};
  socklen_t length = FakeSockAddr(address, port, &local);
  if (!length) {
    std::fprintf(stderr, "fake service: not a numeric address: %s\n", address.c_str());
    return -1;
  }
  int fd = socket(local.ss_family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail("socket", fd);
  // Lets a restarted service bind its port again while old connections linger in TIME_WAIT.
  if (SetInt(fd, SOL_SOCKET, SO_REUSEADDR, 1) != 0) return Fail("SO_REUSEADDR", fd);
  // An IPv6 socket then takes only IPv6 traffic, which leaves the same port free for an IPv4
  // socket.
  if (local.ss_family == AF_INET6 && SetInt(fd, IPPROTO_IPV6, IPV6_V6ONLY, 1) != 0)
    return Fail("IPV6_V6ONLY", fd);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0) return Fail("bind", fd);
  return fd;
}

}  // namespace

socklen_t FakeSockAddr(const std::string& address, uint16_t port, sockaddr_storage* out) {
  *out = sockaddr_storage{};
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  hints.ai_family = AF_UNSPEC;
  addrinfo* found = nullptr;
  // Numeric only, so an IPv6 scope ("fe80::1%eth0") is understood but no
  // name is ever looked up.
  if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return 0;
  socklen_t length = 0;
  // Only the first result is used; a result longer than sockaddr_storage gives 0, as a parse
  // failure does.
  if (found->ai_addrlen <= sizeof *out) {
    std::memcpy(out, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
  }
  freeaddrinfo(found);
  return length;
}

std::string FakeLoopbackFor(const std::string& address) {
  return address.find(':') == std::string::npos ? "127.0.0.1" : "::1";
}

int FakeListen(const std::string& address, uint16_t port, int receiveBuffer) {
  int fd = Bound(SOCK_STREAM, address, port);
  if (fd < 0) return -1;
  // Set on the listener before listen so that the connections it accepts inherit it.
  if (receiveBuffer > 0 && SetInt(fd, SOL_SOCKET, SO_RCVBUF, receiveBuffer) != 0)
    return Fail("SO_RCVBUF", fd);
  if (listen(fd, 16) != 0) return Fail("listen", fd);
  return fd;
}

int FakeDatagramSocket(const std::string& address) { return Bound(SOCK_DGRAM, address, 0); }

int FakeAccept(int listener, sockaddr_storage* peer) {
  socklen_t length = sizeof *peer;
  int fd = accept4(listener, reinterpret_cast<sockaddr*>(peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  // Each write is to leave as it was made: split and coalesced writes depend on it.
  if (fd >= 0) SetInt(fd, IPPROTO_TCP, TCP_NODELAY, 1);
  return fd;
}

uint16_t FakeBoundPort(int fd) {
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // After a bind at port 0, this reads back the port the system picked; it gives 0 on failure or
  // for any other family.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
  if (bound.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  if (bound.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
  return 0;
}

void FakeSetQuickAck(int fd) {
  if (fd >= 0) SetInt(fd, IPPROTO_TCP, TCP_QUICKACK, 1);
}

void FakeClose(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}
