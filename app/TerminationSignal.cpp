/*
 * A pipe links SIGINT and SIGTERM to the event loop. The handler writes one byte to the write end,
 * and the loop watches the read end, which TakeTerminationSignals empties. The install must
 * succeed before the read end is handed out.
 */
#include "app/TerminationSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

int pipeFds[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
  // write may change errno, so it is put back for the code the signal interrupted.
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe already holds a request; nothing is lost by dropping this one.
  ssize_t ignored = write(pipeFds[1], &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

bool MakePipe() {
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) == 0) return true;
  pipeFds[0] = pipeFds[1] = -1;
  return false;
}

}  // namespace

bool InstallTerminationSignalHandler() {
  if (pipeFds[0] >= 0) return true;
  if (!MakePipe()) return false;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

int GetTerminationSignalFd() { return pipeFds[0]; }

bool TakeTerminationSignals() {
  if (pipeFds[0] < 0) return false;
  bool any = false;
  char bytes[64];
  ssize_t count;
  while ((count = read(pipeFds[0], bytes, sizeof bytes)) > 0) any = true;
  return any;
}
