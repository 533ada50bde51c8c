#include "app/ChildProcess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "app/DescriptorBudget.h"

extern char** environ;

namespace {

bool IsRunnableFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file a program name stands for: the name itself where it holds a
// slash, else the first runnable file of that name in PATH's folders (an
// empty entry is the current folder). Empty for none.
std::string FindProgramFile(const std::string& name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos) return IsRunnableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  for (size_t from = 0;;) {
    const size_t end = folders.find(':', from);
    const std::string folder = folders.substr(from, end == std::string::npos ? std::string::npos : end - from);
    const std::string file = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (IsRunnableFile(file)) return file;
    if (end == std::string::npos) return std::string();
    from = end + 1;
  }
}

// Makes `fd` the descriptor `target`, kept open across exec.
bool PlaceDescriptor(int fd, int target) {
  if (fd == target) return fcntl(fd, F_SETFD, 0) == 0;
  return dup2(fd, target) == target;
}

// The child between fork and exec. Another thread of this program may have
// held any lock at the fork, so only async-signal-safe calls: everything
// that allocates was made before it. A failed exec tells its errno through
// `report`, whose end closes on a successful one.
[[noreturn]] void RunChild(const char* file, char* const argv[], int input, int output, int report) {
  RestoreStartingDescriptorLimit();
  // This program ignores SIGPIPE for its sockets; an ignored signal stays
  // ignored across exec, and a pipeline of the child's would not end.
  signal(SIGPIPE, SIG_DFL);
  if (PlaceDescriptor(input, STDIN_FILENO) && PlaceDescriptor(output, STDOUT_FILENO) &&
      PlaceDescriptor(output, STDERR_FILENO))
    execve(file, argv, environ);
  const int error = errno;
  [[maybe_unused]] const ssize_t told = write(report, &error, sizeof error);
  _exit(127);
}

// True when the child's end of `report` closed without a word: it runs its
// program.
bool ChildExecuted(int report) {
  int error = 0;
  ssize_t got;
  while ((got = read(report, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return got == 0;
}

void WaitFor(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

pid_t StartChildProcess(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
  const std::string file = FindProgramFile(arguments.front());
  if (file.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int report[2] = {-1, -1};
  pid_t pid = -1;
  if (input >= 0 && output >= 0 && pipe2(report, O_CLOEXEC) == 0) {
    pid = fork();
    if (pid == 0) RunChild(file.c_str(), argv.data(), input, output, report[1]);
  }
  for (int fd : {input, output, report[1]})
    if (fd >= 0) close(fd);
  if (pid > 0 && !ChildExecuted(report[0])) {
    WaitFor(pid);  // it ends at once
    pid = -1;
  }
  if (report[0] >= 0) close(report[0]);
  // The child may run for long (a browser, a service that does not detach):
  // its wait must not block the GUI.
  if (pid > 0) std::thread([pid] { WaitFor(pid); }).detach();
  return pid;
}
