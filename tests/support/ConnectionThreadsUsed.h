#pragma once
// What the process's connection threads (named "krt-connection") have used
// so far: their CPU time and how often they slept and were woken, read from
// /proc. A thread that waits 0 ms again and again uses a core without ever
// sleeping.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

struct ConnectionThreadsUsed {
  std::chrono::milliseconds cpu{0};
  long wakeUps = 0;
  int threads = 0;  // found

  static ConnectionThreadsUsed Now() {
    ConnectionThreadsUsed use;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return use;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    while (const dirent* task = readdir(tasks)) {
      const std::string folder = std::string("/proc/self/task/") + task->d_name;
      std::ifstream comm(folder + "/comm");
      std::string name;
      if (!std::getline(comm, name) || name != "krt-connection") continue;
      std::ifstream stat(folder + "/stat");
      std::string line;
      std::getline(stat, line);
      // The fields after the command's name, from the state on: user and
      // system time are the 12th and 13th of them.
      std::istringstream fields(line.substr(line.rfind(')') + 2));
      std::string field;
      long user = 0, system = 0;
      for (int i = 0; i < 13 && fields >> field; ++i) {
        if (i == 11) user = std::stol(field);
        if (i == 12) system = std::stol(field);
      }
      ++use.threads;
      use.cpu += std::chrono::milliseconds((user + system) * 1000 / ticksPerSecond);
      std::ifstream status(folder + "/status");
      for (std::string entry; std::getline(status, entry);) {
        if (entry.rfind("voluntary_ctxt_switches:", 0) == 0)
          use.wakeUps += std::stol(entry.substr(entry.find(':') + 1));
      }
    }
    closedir(tasks);
    return use;
  }
  ConnectionThreadsUsed operator-(const ConnectionThreadsUsed& before) const {
    return {cpu - before.cpu, wakeUps - before.wakeUps, threads};
  }
};
