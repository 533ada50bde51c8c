/*
 * Exercises KRTTCPSock and KRTUDPSock over the real loopback network: binding and options set at
 * construction, failures during set-up, connecting, sending without blocking, receiving and
 * aborting. A setsockopt defined here under the system's name takes the place of the library's for
 * every caller in the program, the socket classes included. It forwards each call to the real one,
 * except the level and name that a FailingOption has armed, which fail with the chosen errno.
 * Listener plays the service side in plain system calls. Helpers read bound ports and integer
 * options straight from the descriptor, so expectations check what the system holds and not the
 * class's own account. The three atomics are the only state the tests share, and each
 * FailingOption clears them when it leaves scope.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "link/KRTTCPSock.h"
#include "link/KRTUDPSock.h"
#include "model/KRTRef.h"
#include "model/SockAddr.h"

// Lets a test make one socket option fail the way the system would.
namespace socket_net_test {
namespace {
// The level and name that fail. -1 in the level disarms the check.
std::atomic<int> failLevel{-1};
std::atomic<int> failName{-1};
// The errno that the failing call leaves behind.
std::atomic<int> failErrno{0};
}  // namespace

extern "C" int setsockopt(int fd, int level, int name, const void* value, socklen_t length) {
  using Real = int (*)(int, int, int, const void*, socklen_t);
  // Found once, on the first call, through RTLD_NEXT, so that the real call goes to the system's
  // setsockopt and not back into this one.
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "setsockopt"));
  // Both level and name must match, so only one option fails and every other goes through to the
  // system.
  if (level == failLevel && name == failName) {
    errno = failErrno;
    return -1;
  }
  return real(fd, level, name, value, length);
}

namespace {

struct FailingOption {
  // The level is written last: until then the old -1 keeps any call from matching, so no call sees
  // a name and errno that are only half set.
  FailingOption(int level, int name, int error) {
    failErrno = error;
    failName = name;
    failLevel = level;
  }
  // Resetting the level alone is enough to stop any match.
  ~FailingOption() { failLevel = -1; }
};

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// Port 0 asks the system for any free port.
template <typename Sock>
KRTRef<Sock> Make(const char* address, uint16_t port = 0) {
  return KRTRef<Sock>::Adopt(new Sock(Addr(address).get(), port));
}

// Reads back the port the system bound, whatever was asked for. It finds a listener's port and
// checks that a socket is still bound.
uint16_t BoundPort(int fd) {
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  uint16_t port = 0;
  KRTSock::FromSockAddr(bound, nullptr, &port);
  return port;
}

// A failed read leaves -1, which none of the expectations here accept.
int IntOption(int fd, int level, int name) {
  int value = -1;
  socklen_t length = sizeof value;
  getsockopt(fd, level, name, &value, &length);
  return value;
}

// Whether ::1 can be bound decides whether this machine has IPv6 loopback. The probe socket is
// closed either way.
bool HaveIPv6Loopback() {
  int fd = socket(AF_INET6, SOCK_DGRAM, 0);
  sockaddr_in6 any{};
  any.sin6_family = AF_INET6;
  any.sin6_addr = in6addr_loopback;
  bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

// The service side of a TCP connection, in plain system calls.
class Listener {
 public:
  explicit Listener(int receiveBuffer = 0) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    // Sockets this listener accepts take over its receive buffer, so a small value here makes the
    // peer take little at a time.
    if (receiveBuffer) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    listen(fd, 4);
    // sin_port was left 0, so the system chose the port; it is read back here.
    port = BoundPort(fd);
  }
  ~Listener() { close(fd); }
  int Accept() {
    pollfd entry{fd, POLLIN, 0};
    // Waits at most two seconds, so that a test fails instead of hanging. Returns -1 when no
    // connection came.
    return poll(&entry, 1, 2000) == 1 ? accept(fd, nullptr, nullptr) : -1;
  }
  int fd;
  uint16_t port;
};

KRTRef<KRTTCPSock> Connected(const Listener& listener) {
  auto client = Make<KRTTCPSock>("127.0.0.1");
  // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that gives a value.
  // A failed connect still returns the socket.
  EXPECT_EQ(client->Connect(Addr("127.0.0.1").get(), listener.port, 2000), kKRTStatusSuccess);
  return client;
}

TEST(Socket, BindsAndSetsItsOptions) {
  auto udp = Make<KRTUDPSock>("127.0.0.1");
  auto tcp = Make<KRTTCPSock>("127.0.0.1", 0);
  for (int fd : {udp->GetHandle(), tcp->GetHandle()}) {
    ASSERT_GE(fd, 0);
    EXPECT_NE(BoundPort(fd), 0);
    EXPECT_EQ(IntOption(fd, SOL_SOCKET, SO_REUSEADDR), 1);
  }
  EXPECT_EQ(IntOption(udp->GetHandle(), SOL_SOCKET, SO_BROADCAST), 1);
  // The queue a burst of announcements needs, as far as the system allows
  // (it reports twice the size it was asked for).
  std::ifstream maximumFile("/proc/sys/net/core/rmem_max");
  int maximum = 0;
  ASSERT_TRUE(maximumFile >> maximum);
  EXPECT_GE(IntOption(udp->GetHandle(), SOL_SOCKET, SO_RCVBUF), std::min(maximum, KRTUDPSock::kReceiveQueueBytes));
  EXPECT_EQ(fcntl(udp->GetHandle(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(tcp->GetHandle(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(udp->GetLocalAddress()->ToString(true), "127.0.0.1");

  // The skip comes after the IPv4 checks, so those still count on a machine without IPv6.
  if (!HaveIPv6Loopback()) GTEST_SKIP() << "no IPv6 loopback";
  auto udp6 = Make<KRTUDPSock>("::1");
  ASSERT_GE(udp6->GetHandle(), 0);
  // V6ONLY keeps the IPv6 socket from taking IPv4-mapped traffic.
  EXPECT_EQ(IntOption(udp6->GetHandle(), IPPROTO_IPV6, IPV6_V6ONLY), 1);
}

TEST(Socket, ResetDropsTheAddressOnly) {
  auto address = Addr("127.0.0.1");
  auto udp = KRTRef<KRTUDPSock>::Adopt(new KRTUDPSock(address.get(), 0));
  // Two references: the test's own and the socket's.
  EXPECT_EQ(address->GetRefCount(), 2);
  int handle = udp->GetHandle();
  // Reset hands the address back but leaves the descriptor open and bound, as the last two checks
  // show.
  udp->Reset();
  EXPECT_EQ(address->GetRefCount(), 1);
  EXPECT_EQ(udp->GetLocalAddress(), nullptr);
  EXPECT_EQ(udp->GetHandle(), handle);
  EXPECT_NE(BoundPort(handle), 0);
}

// Any failing set-up step leaves the socket closed, never half set up.
TEST(Socket, FailedSetUpLeavesItClosed) {
  Listener taken;
  // The listener holds this port, so the bind in the constructor fails.
  auto inUse = Make<KRTTCPSock>("127.0.0.1", taken.port);
  EXPECT_LT(inUse->GetHandle(), 0);
  EXPECT_EQ(inUse->GetOpenError(), EADDRINUSE);                  // kept for the message that says why
  EXPECT_EQ(inUse->Open(sizeof(sockaddr_in)), kKRTStatusOther);  // address in use
  EXPECT_LT(inUse->GetHandle(), 0);

  EXPECT_LT(Make<KRTUDPSock>("192.0.2.1")->GetHandle(), 0);  // not a local address
  auto mac = Make<KRTUDPSock>("02:00:00:00:00:01");
  // A MAC address has no socket family, so no socket is made, and Open reports it invalid whatever
  // the length.
  EXPECT_LT(mac->GetHandle(), 0);
  EXPECT_EQ(mac->Open(16), kKRTStatusInvalid);

  auto wrongLength = Make<KRTUDPSock>("127.0.0.1");
  // 8 is not the length of an IPv4 address structure, so Open refuses it before any socket exists.
  EXPECT_EQ(wrongLength->Open(8), kKRTStatusInvalid);
  EXPECT_LT(wrongLength->GetHandle(), 0);

  const struct {
    const char* address;
    int level, name, error;
    KRTStatus status;
  } options[] = {
      {"127.0.0.1", SOL_SOCKET, SO_REUSEADDR, ENOBUFS, kKRTStatusNoBufferSpace},
      {"127.0.0.1", SOL_SOCKET, SO_BROADCAST, ENOMEM, kKRTStatusOutOfMemory},
      {"::1", IPPROTO_IPV6, IPV6_V6ONLY, EACCES, kKRTStatusAccessDenied},
  };
  // Each row makes one option fail during construction. The handle stays closed, the errno is kept
  // as given, and a second Open, with the option still failing, maps that errno to its status.
  for (const auto& o : options) {
    SCOPED_TRACE(o.name);
    if (o.address[0] == ':' && !HaveIPv6Loopback()) continue;
    // Scoped to the loop body, so the option is disarmed before the next row.
    FailingOption failing(o.level, o.name, o.error);
    auto udp = Make<KRTUDPSock>(o.address);
    EXPECT_LT(udp->GetHandle(), 0);
    EXPECT_EQ(udp->GetOpenError(), o.error);
    EXPECT_EQ(udp->Open(udp->GetAddressLength()), o.status);
    EXPECT_LT(udp->GetHandle(), 0);
  }

  Listener listener;
  auto client = Make<KRTTCPSock>("127.0.0.1");
  {
    // Keepalive is set during Connect, so failing it fails the connect with the mapped status.
    FailingOption failing(SOL_SOCKET, SO_KEEPALIVE, EPERM);
    EXPECT_EQ(client->Connect(Addr("127.0.0.1").get(), listener.port, 2000), kKRTStatusAccessDenied);
  }
  EXPECT_LT(client->GetHandle(), 0);
  // The outputs start at values the calls must overwrite, which shows that a closed socket clears
  // them.
  size_t sent = 1;
  EXPECT_EQ(client->SendAvailable("x", 1, &sent), kKRTStatusBadSocket);
  EXPECT_EQ(sent, 0u);
  bool ready = true;
  EXPECT_EQ(client->WaitReadable(10, &ready), kKRTStatusBadSocket);
  EXPECT_FALSE(ready);
}

// What the peer's system has not acknowledged is told; an aborted
// connection delivers none of it later and leaves the local port free for a
// connection to the same peer at once, while the peer still reads what its
// system took. A connection still standing holds the port: the connect
// says why it failed.
TEST(Socket, AnAbortedConnectionLeavesNothingBehind) {
  Listener listener(4096);
  auto client = Make<KRTTCPSock>("127.0.0.1");
  ASSERT_EQ(client->Connect(Addr("127.0.0.1").get(), listener.port, 2000), kKRTStatusSuccess);
  // The port the system chose for the client, reused below to test the port after the abort.
  const uint16_t localPort = BoundPort(client->GetHandle());
  const int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  std::vector<uint8_t> bytes(1 << 20, 0x42);
  size_t handed = 0, sent = 0;
  // Sends until the socket takes nothing. handed counts what the client's system accepted.
  do {
    ASSERT_EQ(client->SendAvailable(bytes.data(), bytes.size(), &sent), kKRTStatusSuccess);
    handed += sent;
  } while (sent > 0);
  // Gives the loopback time to carry what it can, so that the unacknowledged count has settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  size_t unacknowledged = 0;
  ASSERT_TRUE(client->UnacknowledgedBytes(&unacknowledged));
  EXPECT_GT(unacknowledged, 0u);
  EXPECT_LT(unacknowledged, handed);

  // A second socket bound to this port and connecting to the same peer would repeat the standing
  // connection's address pair, so the system refuses it.
  auto again = Make<KRTTCPSock>("127.0.0.1", localPort);
  EXPECT_NE(again->Connect(Addr("127.0.0.1").get(), listener.port, 2000), kKRTStatusSuccess);
  EXPECT_TRUE(again->GetOpenError() == EADDRNOTAVAIL || again->GetOpenError() == EADDRINUSE) << again->GetOpenError();

  client->Abort();
  EXPECT_LT(client->GetHandle(), 0);
  size_t read = 0;
  // Reads until recv gives 0 or -1. After the abort it ends with a reset, not an orderly close.
  for (ssize_t count; (count = recv(peer, bytes.data(), bytes.size(), 0)) > 0;) read += size_t(count);
  EXPECT_EQ(errno, ECONNRESET);
  EXPECT_EQ(read, handed - unacknowledged) << "what the peer's system took, and nothing more";
  close(peer);

  // The same port reaches the same peer at once: nothing of the aborted connection holds the pair.
  auto next = Make<KRTTCPSock>("127.0.0.1", localPort);
  EXPECT_EQ(next->Connect(Addr("127.0.0.1").get(), listener.port, 2000), kKRTStatusSuccess);
}

TEST(Socket, ConnectsAndReceives) {
  Listener listener;
  auto client = Connected(listener);
  EXPECT_EQ(IntOption(client->GetHandle(), SOL_SOCKET, SO_KEEPALIVE), 1);
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);

  uint8_t buffer[16];
  // 99 is a start value the call must overwrite.
  size_t received = 99;
  // With nothing waiting, Receive returns at once with success and zero bytes.
  EXPECT_EQ(client->Receive(buffer, sizeof buffer, &received), kKRTStatusSuccess);  // nothing yet
  EXPECT_EQ(received, 0u);
  ASSERT_EQ(write(peer, "hello", 5), 5);
  bool ready = false;
  EXPECT_EQ(client->WaitReadable(2000, &ready), kKRTStatusSuccess);
  EXPECT_TRUE(ready);
  EXPECT_EQ(client->Receive(buffer, sizeof buffer, &received), kKRTStatusSuccess);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), received), "hello");

  close(peer);
  // Once the peer has closed, the socket reads as ready, and Receive reports the end as not
  // connected rather than as zero bytes.
  EXPECT_EQ(client->WaitReadable(2000, &ready), kKRTStatusSuccess);
  EXPECT_EQ(client->Receive(buffer, sizeof buffer, &received), kKRTStatusNotConnected);

  int closedPort;
  {
    // The listener closes at the end of this block, so nothing listens on its port and the connect
    // is refused, which maps to the catch-all status.
    Listener gone;
    closedPort = gone.port;
  }
  auto refused = Make<KRTTCPSock>("127.0.0.1");
  EXPECT_EQ(refused->Connect(Addr("127.0.0.1").get(), uint16_t(closedPort), 2000), kKRTStatusOther);
  EXPECT_LT(refused->GetHandle(), 0);
  auto otherFamily = Make<KRTTCPSock>("127.0.0.1");
  // An IPv6 target for a socket bound to an IPv4 address is reported invalid.
  EXPECT_EQ(otherFamily->Connect(Addr("::1").get(), listener.port, 2000), kKRTStatusInvalid);
}

TEST(Socket, SendDeliversTheWholeBuffer) {
  Listener listener(4096);
  auto client = Connected(listener);
  int small = 4096;
  // The client's send buffer is made small too, so the 4 MiB go out in many partial sends.
  setsockopt(client->GetHandle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);

  std::vector<uint8_t> data(4 << 20);
  // The bytes vary with their position, so a chunk that is dropped, repeated or out of order shows
  // in the final comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + i / 251);
  std::vector<uint8_t> arrived;
  // Collects everything the peer reads, in order, until the client shuts down its writing.
  std::thread reader([&] {
    uint8_t chunk[65536];
    ssize_t count;
    while ((count = read(peer, chunk, sizeof chunk)) > 0) arrived.insert(arrived.end(), chunk, chunk + count);
  });
  // What the socket takes now, and the rest as it takes it, in order.
  size_t at = 0;
  while (at < data.size()) {
    size_t sent = 0;
    ASSERT_EQ(client->SendAvailable(data.data() + at, data.size() - at, &sent), kKRTStatusSuccess);
    at += sent;
    pollfd room{client->GetHandle(), POLLOUT, 0};
    // When the socket took nothing, waits for room. Ten seconds without room fails the test rather
    // than spinning.
    if (sent == 0) {
      ASSERT_EQ(poll(&room, 1, 10000), 1);
    }
  }
  size_t none = 1;
  // An empty send succeeds and reports 0.
  EXPECT_EQ(client->SendAvailable(data.data(), 0, &none), kKRTStatusSuccess);
  EXPECT_EQ(none, 0u);
  // The half-close makes the reader's read return 0, so the thread ends.
  shutdown(client->GetHandle(), SHUT_WR);
  reader.join();
  close(peer);
  EXPECT_TRUE(arrived == data);
}

// A peer that stops reading: the socket fills and then takes nothing, at
// once, without an error; the connection stands.
TEST(Socket, SendTakesNothingFromAPeerThatStopsReading) {
  Listener listener(4096);
  auto client = Connected(listener);
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  std::vector<uint8_t> data(1 << 20);
  size_t sent = 1;
  // At most a thousand sends of 1 MiB. With the peer's buffer small, the socket fills long before
  // that.
  for (int i = 0; i < 1000 && sent > 0; ++i)
    ASSERT_EQ(client->SendAvailable(data.data(), data.size(), &sent), kKRTStatusSuccess);
  EXPECT_EQ(sent, 0u);
  EXPECT_GE(client->GetHandle(), 0);
  close(peer);
}

TEST(Socket, SendToAClosedPeerRaisesNoSignal) {
  Listener listener;
  auto client = Connected(listener);
  close(listener.Accept());
  // With SIGPIPE at its default a signal would end this test program.
  struct sigaction plain {}, saved {};
  plain.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &plain, &saved);
  KRTStatus status = kKRTStatusSuccess;
  // The first writes after the peer has closed can still be taken by the system; only after the
  // peer's reset does a send fail, hence the repeated tries with a pause.
  for (int i = 0; i < 200 && status == kKRTStatusSuccess; ++i) {
    size_t sent = 0;
    status = client->SendAvailable("frame", 5, &sent);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The saved handler is restored before the check, so a failed expectation does not leave SIGPIPE
  // changed.
  sigaction(SIGPIPE, &saved, nullptr);
  // A send after the reset fails, and its errno maps to the catch-all status.
  EXPECT_EQ(status, kKRTStatusOther);
}

TEST(Socket, ReceivesDatagramsAndDropsCutOnes) {
  auto udp = Make<KRTUDPSock>("127.0.0.1");
  uint16_t port = BoundPort(udp->GetHandle());
  uint8_t buffer[4096];
  size_t received = 99;
  // Returns at once with nothing waiting, although the descriptor itself is blocking, as the first
  // test shows.
  EXPECT_EQ(udp->ReceiveFrom(buffer, sizeof buffer, &received, nullptr, nullptr), kKRTStatusSuccess);
  EXPECT_EQ(received, 0u);  // nothing waiting: no block

  int sender = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_storage target;
  socklen_t length = ToSockAddr(Addr("127.0.0.1").get(), port, &target);
  // One byte more than the receive buffer holds, so this datagram is cut.
  std::vector<uint8_t> tooLong(sizeof buffer + 1, 0xAA);
  sendto(sender, tooLong.data(), tooLong.size(), 0, reinterpret_cast<sockaddr*>(&target), length);
  sendto(sender, "announce", 8, 0, reinterpret_cast<sockaddr*>(&target), length);

  bool ready = false;
  EXPECT_EQ(udp->WaitReadable(2000, &ready), kKRTStatusSuccess);
  // The cut datagram is reported as too long and delivers nothing. The next receive gets the
  // following datagram, so the cut one is dropped, not retried.
  EXPECT_EQ(udp->ReceiveFrom(buffer, sizeof buffer, &received, nullptr, nullptr), kKRTStatusMessageTooLong);
  EXPECT_EQ(received, 0u);
  auto from = Addr("0.0.0.0");
  uint16_t fromPort = 0;
  EXPECT_EQ(udp->WaitReadable(2000, &ready), kKRTStatusSuccess);
  // Given objects, the sender's address and port are filled in; nullptr for both, as above, leaves
  // them out.
  EXPECT_EQ(udp->ReceiveFrom(buffer, sizeof buffer, &received, from.get(), &fromPort), kKRTStatusSuccess);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), received), "announce");
  EXPECT_EQ(from->ToString(true), "127.0.0.1");
  EXPECT_EQ(fromPort, BoundPort(sender));
  close(sender);
}

}  // namespace
}  // namespace socket_net_test
