// A path that drops everything (support/PrivateNetwork.h), seen from a plain
// TCP pair over 127.0.0.1: what the tests of a lost network rely on. This
// program runs in a network of its own, since taking its loopback down would
// cut every other test's.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/PrivateNetwork.h"

namespace dropped_path_net_test {
namespace {

using namespace std::chrono_literals;

[[maybe_unused]] ::testing::Environment* const kPrivateNetwork =
    ::testing::AddGlobalTestEnvironment(new PrivateNetworkEnvironment);

// A connected pair over 127.0.0.1, and the path restored whatever the test did.
class DroppedPath : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateNetwork::Entered()) GTEST_SKIP() << PrivateNetwork::WhyNot();
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    sender = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    receiver = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
    ASSERT_GE(receiver, 0);
  }
  void TearDown() override {
    PrivateNetwork::DropPath(false);
    if (sender >= 0) close(sender);
    if (receiver >= 0) close(receiver);
  }

  // The bytes the receiver gets within `timeout`; none on timeout.
  size_t Received(std::chrono::milliseconds timeout) {
    pollfd entry{receiver, POLLIN, 0};
    if (poll(&entry, 1, int(timeout.count())) != 1) return 0;
    char bytes[4096];
    const ssize_t count = recv(receiver, bytes, sizeof bytes, MSG_DONTWAIT);
    return count > 0 ? size_t(count) : 0;
  }

  int Queued(unsigned long request) const {
    int bytes = -1;
    ioctl(sender, request, &bytes);
    return bytes;
  }

  const std::vector<char> bytes = std::vector<char>(1000, 'x');
  int sender = -1;
  int receiver = -1;
};

TEST_F(DroppedPath, HoldsWhatWasSentAndAResetLosesIt) {
  ASSERT_TRUE(PrivateNetwork::DropPath(true));
  ASSERT_EQ(send(sender, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  EXPECT_EQ(Received(50ms), 0u);
  EXPECT_EQ(Queued(SIOCOUTQ), int(bytes.size()));  // unacknowledged...
  EXPECT_EQ(Queued(SIOCOUTQNSD), 0);               // ...though sent

  const linger reset{1, 0};
  setsockopt(sender, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(sender);
  sender = -1;
  ASSERT_TRUE(PrivateNetwork::DropPath(false));
  // Past the first retransmission a live sender would have made.
  EXPECT_EQ(Received(400ms), 0u);
}

TEST_F(DroppedPath, TrafficFlowsAgainOnceRestored) {
  ASSERT_TRUE(PrivateNetwork::DropPath(true));
  ASSERT_EQ(send(sender, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  EXPECT_EQ(Received(50ms), 0u);
  ASSERT_TRUE(PrivateNetwork::DropPath(false));
  EXPECT_EQ(Received(2000ms), bytes.size());
  ASSERT_EQ(send(sender, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  EXPECT_EQ(Received(2000ms), bytes.size());
  EXPECT_EQ(Queued(SIOCOUTQ), 0);
}

}  // namespace
}  // namespace dropped_path_net_test
