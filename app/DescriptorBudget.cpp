#include "app/DescriptorBudget.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

// The soft limit before the raise; infinity while nothing was raised. Read
// in a child between fork and exec, where only a lock-free load is safe.
std::atomic<rlim_t> startingSoftLimit{RLIM_INFINITY};
static_assert(std::atomic<rlim_t>::is_always_lock_free, "read between fork and exec");

}  // namespace

bool RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur == limit.rlim_max) return true;
  const rlim_t starting = limit.rlim_cur;
  limit.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  startingSoftLimit = starting;
  return true;
}

void RestoreStartingDescriptorLimit() {
  const rlim_t starting = startingSoftLimit.load();
  rlimit limit{};
  if (starting == RLIM_INFINITY || getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // The hard limit may have been lowered since: the soft one cannot pass it.
  limit.rlim_cur = std::min(starting, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

int DescriptorShortage() {
  // A socket, as a login opens one.
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe >= 0) {
    close(probe);
    return 0;
  }
  return errno == EMFILE || errno == ENFILE ? errno : 0;
}
