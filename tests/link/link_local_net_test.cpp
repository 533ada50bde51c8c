// An IPv6 link-local address means nothing without the interface it is
// reached through: the scope travels beside the address.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "link/KRTTCPSock.h"
#include "link/KRTUDPSock.h"
#include "model/KRTRef.h"

namespace link_local_net_test {
namespace {

// A link-local address of this machine and its interface index, if any.
bool FindLinkLocal(std::string* text, uint32_t* index) {
  // The list from getifaddrs is freed at the end on every path after this point; the loop stops at
  // the first entry that is up, IPv6 link-local and has a known interface index.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET6) continue;
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
    if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) || !(entry->ifa_flags & IFF_UP)) continue;
    char buffer[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &in6->sin6_addr, buffer, sizeof buffer);
    *text = buffer;
    *index = if_nametoindex(entry->ifa_name);
    // if_nametoindex gives 0 for a name it cannot resolve; then found stays false and the search
    // goes on to later entries.
    found = *index != 0;
  }
  freeifaddrs(list);
  return found;
}

KRTRef<KRTNetAddr> Addr(const std::string& text) {
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text.c_str(), kKRTParseIPv6));
}

// Reads back the port the kernel picked for a socket bound to port 0, in host order; the caller
// turns it back with htons.
uint16_t BoundPort(int fd) {
  sockaddr_in6 bound{};
  socklen_t length = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  return ntohs(bound.sin6_port);
}

TEST(LinkLocal, DatagramsGiveTheScopeAndConnectsUseIt) {
  std::string text;
  uint32_t index = 0;
  if (!FindLinkLocal(&text, &index)) GTEST_SKIP() << "no IPv6 link-local address";

  // Bound to "::" and port 0, so it receives on every address and the kernel chooses the port.
  auto receiver = KRTRef<KRTUDPSock>::Adopt(new KRTUDPSock(Addr("::").get(), 0));
  ASSERT_GE(receiver->GetHandle(), 0);
  int sender = socket(AF_INET6, SOCK_DGRAM, 0);
  sockaddr_in6 target{};
  target.sin6_family = AF_INET6;
  target.sin6_port = htons(BoundPort(receiver->GetHandle()));
  // A link-local destination needs the scope id to pick the interface to send through.
  target.sin6_scope_id = index;
  inet_pton(AF_INET6, text.c_str(), &target.sin6_addr);
  ASSERT_EQ(sendto(sender, "hello", 5, 0, reinterpret_cast<sockaddr*>(&target), sizeof target), 5);
  close(sender);

  bool ready = false;
  ASSERT_EQ(receiver->WaitReadable(2000, &ready), kKRTStatusSuccess);
  ASSERT_TRUE(ready);
  uint8_t buffer[16];
  size_t received = 0;
  uint32_t scope = 0;
  auto from = Addr("::");
  // Besides the payload, ReceiveFrom fills in the sender's address and its scope; as the datagram
  // came from this machine's own link-local address, both must match what was found.
  ASSERT_EQ(receiver->ReceiveFrom(buffer, sizeof buffer, &received, from.get(), nullptr, &scope), kKRTStatusSuccess);
  EXPECT_EQ(received, 5u);
  EXPECT_EQ(from->ToString(true), text);
  EXPECT_EQ(scope, index);

  // A TCP service on the link-local address: reached with the scope only.
  int service = socket(AF_INET6, SOCK_STREAM, 0);
  // Copying target keeps the same link-local address and scope id for the bind, while port 0 lets
  // the kernel choose the port.
  sockaddr_in6 local = target;
  local.sin6_port = 0;
  ASSERT_EQ(bind(service, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ASSERT_EQ(listen(service, 2), 0);
  const uint16_t port = BoundPort(service);
  auto without = KRTRef<KRTTCPSock>::Adopt(new KRTTCPSock(Addr("::").get(), 0));
  // The same address and port, first without the interface index, which must fail, then with it,
  // which must succeed.
  EXPECT_NE(without->Connect(Addr(text).get(), port, 1000), kKRTStatusSuccess);
  auto with = KRTRef<KRTTCPSock>::Adopt(new KRTTCPSock(Addr("::").get(), 0));
  EXPECT_EQ(with->Connect(Addr(text).get(), port, 1000, index), kKRTStatusSuccess);
  close(service);
}

}  // namespace
}  // namespace link_local_net_test
