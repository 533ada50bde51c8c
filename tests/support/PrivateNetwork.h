#pragma once
// A network of the test process's own, whose path can drop every packet: a
// network namespace with its loopback up, and loopback taken down to drop
// everything on it and brought up again to restore it.
//
// Everything in the namespace shares its loopback, so only a test program
// of its own (tests/path/) enters one, and before any thread starts:
//
//   [[maybe_unused]] ::testing::Environment* const kNetwork =
//       ::testing::AddGlobalTestEnvironment(new PrivateNetworkEnvironment);
//   ...
//   if (!PrivateNetwork::Entered()) GTEST_SKIP() << PrivateNetwork::WhyNot();
//   ASSERT_TRUE(PrivateNetwork::DropPath(true));
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

class PrivateNetwork {
 public:
  // Enters a network namespace of its own and brings its loopback up. As
  // root a network namespace is enough; otherwise it is made inside a user
  // namespace of its own, which the system allows only a process of one
  // thread (and only where unprivileged user namespaces are allowed). False,
  // with WhyNot(), when it cannot; the process stays in the network it had.
  static bool Enter() {
    Status& status = State();
    if (status.entered) return true;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNET) != 0) {
      const int asIs = errno;
      if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return Fail("no network namespace of its own: " + std::string(std::strerror(asIs)) +
                    "; within a user namespace: " + std::strerror(errno));
      // Files it creates keep their owner.
      if (!WriteProc("/proc/self/setgroups", "deny") ||
          !WriteProc("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
          !WriteProc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return Fail("its user namespace's ids could not be mapped: " + std::string(std::strerror(errno)));
    }
    std::string error;
    if (!SetLoopbackUp(true, error)) return Fail("loopback could not be brought up: " + error);
    status.entered = true;
    status.whyNot.clear();
    return true;
  }

  static bool Entered() { return State().entered; }
  static const std::string& WhyNot() { return State().whyNot; }

  // On: every packet on the path is dropped, both ways. A connected TCP
  // socket's send still succeeds and its bytes count as sent (SIOCOUTQNSD
  // 0), but nothing arrives: they stay unacknowledged (SIOCOUTQ), and a
  // reset meanwhile (SO_LINGER {1, 0} and close) loses them for good, the
  // reset with them. A connect meanwhile waits as for a lost SYN. Off:
  // traffic flows again; TCP sends what waits at its next retransmission
  // (from 200 ms on, doubling each time), so within about twice the time
  // the path was dropped. False when not entered or the system refused.
  static bool DropPath(bool on) {
    std::string error;
    if (!Entered()) return false;
    if (SetLoopbackUp(!on, error)) return true;
    std::fprintf(stderr, "private network: %s\n", error.c_str());
    return false;
  }

 private:
  struct Status {
    bool entered = false;
    std::string whyNot = "the test program did not enter a network of its own";
  };
  static Status& State() {
    static Status status;
    return status;
  }
  static bool Fail(const std::string& why) {
    State().whyNot = why;
    return false;
  }

  static bool WriteProc(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "w");
    if (!file) return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
  }

  static bool SetLoopbackUp(bool up, std::string& error) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool done = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (done) {
      request.ifr_flags = short(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
      done = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    if (!done) error = std::string("lo: ") + std::strerror(errno);
    close(fd);
    return done;
  }
};

// Enters the private network before the first test, in a program of its own.
class PrivateNetworkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!PrivateNetwork::Enter()) std::fprintf(stderr, "private network: %s\n", PrivateNetwork::WhyNot().c_str());
  }
};
