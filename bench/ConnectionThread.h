#pragma once
// What the connection thread (named "krt-connection") takes of the machine
// while the window runs: its CPU time and its wake-ups, each time it slept
// and was woken (its voluntary context switches), read from /proc for the
// first such thread of this process.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

struct ConnectionThreadUse {
  double cpuSeconds = 0;  // user and system
  long wakeUps = 0;
};

inline std::optional<ConnectionThreadUse> ReadConnectionThreadUse() {
  std::optional<ConnectionThreadUse> use;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return use;
  while (const dirent* task = readdir(tasks)) {
    const std::string folder = std::string("/proc/self/task/") + task->d_name;
    std::ifstream comm(folder + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name != "krt-connection") continue;
    ConnectionThreadUse found;
    // Its name may hold spaces: the fields are counted from the
    // parenthesis that closes it, utime and stime the 12th and 13th after.
    std::ifstream statFile(folder + "/stat");
    std::string stat;
    std::getline(statFile, stat);
    const size_t closed = stat.rfind(')');
    if (closed == std::string::npos) continue;
    std::istringstream fields(stat.substr(closed + 1));
    std::string field;
    for (int i = 0; i < 11 && fields >> field; ++i) {
    }
    long userTicks = 0, systemTicks = 0;
    if (!(fields >> userTicks >> systemTicks)) continue;
    found.cpuSeconds = double(userTicks + systemTicks) / double(sysconf(_SC_CLK_TCK));
    std::ifstream status(folder + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) found.wakeUps = std::stol(line.substr(line.find(':') + 1));
    }
    use = found;
    break;
  }
  closedir(tasks);
  return use;
}

// What it took while `meanwhile` ran (the window's loop, for a while): of
// one core in per cent, and its wake-ups a second; -1 each when no such
// thread ran at both ends.
struct ConnectionThreadRates {
  double cpuPercent = -1;
  double wakeUpsPerSecond = -1;
};

inline ConnectionThreadRates ConnectionThreadOver(const std::function<void()>& meanwhile) {
  const std::optional<ConnectionThreadUse> before = ReadConnectionThreadUse();
  const auto began = std::chrono::steady_clock::now();
  meanwhile();
  const std::optional<ConnectionThreadUse> after = ReadConnectionThreadUse();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ConnectionThreadRates rates;
  if (!before || !after || seconds <= 0) return rates;
  rates.cpuPercent = 100 * (after->cpuSeconds - before->cpuSeconds) / seconds;
  rates.wakeUpsPerSecond = double(after->wakeUps - before->wakeUps) / seconds;
  return rates;
}
