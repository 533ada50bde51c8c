#include "app/LocalService.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

pid_t StartLocalService(const char* program) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  bool ready = true;
  for (int fd = 0; fd <= 2; ++fd)
    ready = ready &&
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
  pid_t pid = -1;
  char* const argv[] = {const_cast<char*>(program), const_cast<char*>("-d"), nullptr};
  if (!ready || posix_spawnp(&pid, program, &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid > 0) {
    // "-d" makes the service detach itself, so this wait is short; it must
    // not block the GUI all the same.
    std::thread([pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  return pid;
}
