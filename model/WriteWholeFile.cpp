#include "model/WriteWholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

constexpr char kTemporaryMark[] = ".tmp.";

// A name beside the target that no other writer (thread or process) picks.
std::string TemporaryName(const std::string& path) {
  static std::atomic<uint32_t> counter{0};
  return path + kTemporaryMark + std::to_string(getpid()) + "." + std::to_string(counter++);
}

// Digits only, at least one, that fit the type.
bool ReadNumber(const std::string& text, uint64_t& value) {
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + uint64_t(c - '0');
  }
  return true;
}

// The process id in `entry` when it is "<name>.tmp.<pid>.<count>", or 0.
pid_t TemporaryOf(const std::string& entry, const char* name) {
  const std::string prefix = std::string(name) + kTemporaryMark;
  if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = entry.substr(prefix.size());
  const size_t dot = rest.find('.');
  uint64_t pid = 0, count = 0;
  if (dot == std::string::npos || !ReadNumber(rest.substr(0, dot), pid) || !ReadNumber(rest.substr(dot + 1), count))
    return 0;
  return pid > 0 && pid <= uint64_t(INT32_MAX) ? pid_t(pid) : 0;
}

// Another process with this id runs (or runs for another user).
bool IsOtherLiveProcess(pid_t pid) { return pid != getpid() && (kill(pid, 0) == 0 || errno == EPERM); }

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* next = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t written = write(fd, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {  // no progress and no error: give up rather than spin
      errno = EIO;
      return false;
    }
    next += written;
    size -= size_t(written);
  }
  return true;
}

// Removes the temporary file without losing the errno of the failed step.
bool Abandon(const std::string& temporary, int fd) {
  int error = errno;
  if (fd >= 0) close(fd);
  unlink(temporary.c_str());
  errno = error;
  return false;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const void* data, size_t size, mode_t mode) {
  if (size > 0 && !data) {
    errno = EINVAL;
    return false;
  }
  std::string temporary = TemporaryName(path);
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  if (!WriteAll(fd, data, size) || fsync(fd) != 0) return Abandon(temporary, fd);
  if (close(fd) != 0) return Abandon(temporary, -1);
  if (rename(temporary.c_str(), path.c_str()) != 0) return Abandon(temporary, -1);
  return true;
}

void RemoveLeftoverTemporaryFiles(const std::string& folder, std::initializer_list<const char*> names) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    for (const char* name : names) {
      const pid_t pid = TemporaryOf(entry->d_name, name);
      if (pid == 0 || IsOtherLiveProcess(pid)) continue;
      struct stat st;
      if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
          st.st_uid == geteuid())
        unlinkat(dirFd, entry->d_name, 0);
    }
  }
  closedir(dir);
}
