#pragma once
// For tests that hold the flow's clock and move it: waits until the
// connection's thread has caught up with the clock's present moment and the
// test service with the thread, so that a loaded machine sees the same
// moments as a quick one, only later. Everything is looked at as it stands,
// from outside: the program does nothing for it.
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <dirent.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "support/ConnectionTestAccess.h"

// What keeps this process's connection threads from sleeping in their wait
// (poll(2) with a time limit: nothing to do before a rule's moment or an
// event), as the system shows each: asleep (a thread woken and not yet run
// is runnable) in that call; empty when every one sleeps so.
inline std::string ConnectionThreadsAwake() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return "no /proc/self/task";
  std::string awake;
  while (const dirent* entry = readdir(tasks)) {
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    std::string name, syscall;
    std::getline(std::ifstream(task + "/comm"), name);
    if (name != "krt-connection") continue;
    std::string stat;
    std::getline(std::ifstream(task + "/stat"), stat);
    const size_t named = stat.rfind(')');
    const char state = named != std::string::npos && named + 2 < stat.size() ? stat[named + 2] : '?';
    std::getline(std::ifstream(task + "/syscall"), syscall);
    // "7 fds nfds timeout ...": poll, its third argument the limit in ms.
    std::istringstream fields(syscall);
    std::string number, fds, count, limit;
    fields >> number >> fds >> count >> limit;
    if (state != 'S' || number != "7" || limit == "0x0")
      awake = std::string("connection thread ") + entry->d_name + " (" + state + "): " + syscall;
  }
  closedir(tasks);
  return awake;
}

// The bytes on their way between this process's sockets connected to the
// test service's port and the service's own ends of them: written to one
// end and not yet received at the other (a loaded machine's network
// processing may still be carrying them, where neither end's queue shows
// them), and held unread at this end (the connection thread has yet to read
// them). The service's end holding bytes unread, WhatIsLeft says.
inline size_t BytesOnTheirWayWith(uint16_t servicePort) {
  struct End {
    uint16_t own = 0, peer = 0;
    uint64_t written = 0, received = 0;
    size_t unread = 0;
  };
  std::vector<End> ends;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return 0;
  while (const dirent* entry = readdir(fds)) {
    const int fd = atoi(entry->d_name);
    sockaddr_storage peer{}, own{};
    socklen_t peerLength = sizeof peer, ownLength = sizeof own;
    if (entry->d_name[0] == '.' || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0)
      continue;
    const auto port = [](const sockaddr_storage& address) {
      if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
      if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
      return uint16_t(0);
    };
    End end{port(own), port(peer)};
    if (end.own != servicePort && end.peer != servicePort) continue;
    tcp_info info{};
    socklen_t length = sizeof info;
    int unsent = 0, held = 0;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) continue;
    (void)ioctl(fd, SIOCOUTQNSD, &unsent);
    (void)ioctl(fd, FIONREAD, &held);
    // What was sent once, and what still waits to be.
    end.written = info.tcpi_bytes_sent - info.tcpi_bytes_retrans + uint64_t(std::max(unsent, 0));
    end.received = info.tcpi_bytes_received;
    end.unread = end.own == servicePort ? 0 : size_t(std::max(held, 0));
    ends.push_back(end);
  }
  closedir(fds);
  size_t onTheirWay = 0;
  for (const End& one : ends) {
    onTheirWay += one.unread;
    for (const End& other : ends) {
      if (one.own == other.peer && one.peer == other.own && one.written > other.received)
        onTheirWay += size_t(one.written - other.received);
    }
  }
  return onTheirWay;
}

// What keeps the connection thread from sleeping past its wake-up; empty
// once it does.
inline std::string ConnectionThreadAwake(const KRTRemoteConnection& connection) {
  pollfd wake{ConnectionTestAccess::WakeHandle(connection), POLLIN, 0};
  if (wake.fd >= 0 && poll(&wake, 1, 0) > 0) return "the connection thread has not taken its wake-up";
  return ConnectionThreadsAwake();
}

// The connection thread alone, where the test service is left with work
// it will not do (it reads nothing): until the thread sleeps past its
// wake-up, twice in a row a moment apart.
inline ::testing::AssertionResult SettleTheThread(const KRTRemoteConnection& connection) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  std::string left;
  for (int asleep = 0; std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
    left = ConnectionThreadAwake(connection);
    asleep = left.empty() ? asleep + 1 : 0;
    if (asleep == 2) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the connection thread never settled: " << left;
}

// The thread is woken at the clock's move, sends what the rules let go,
// the service answers and the thread hands the answers over: until the
// thread has taken the wake-up, sleeps in its wait with nothing to read,
// and the service has nothing left to do, twice in a row a moment apart (a frame on its way over
// loopback is then seen). A limit that runs out fails the test with what
// was left: it guards against a hang, and a loaded machine only takes longer.
inline ::testing::AssertionResult SettleAtTheClock(const KRTRemoteConnection& connection, const FakeService& service) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  std::string left;
  int quietLooks = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if ((left = ConnectionThreadAwake(connection)).empty()) left = service.WhatIsLeft();
    if (left.empty() && BytesOnTheirWayWith(service.TcpPort()) > 0) left = "bytes on their way to or from the thread";
    quietLooks = left.empty() ? quietLooks + 1 : 0;
    if (quietLooks == 2) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(1ms);
  }
  return ::testing::AssertionFailure() << "the connection and the test service never settled: " << left;
}
