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

// Closes without losing the errno of the failed step.
void Drop(int fd) {
  int error = errno;
  close(fd);
  errno = error;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Leftovers of processes that ended; with `spareOwn` this process's own stay
// too (another thread's save may be under way).
void RemoveLeftovers(const std::string& folder, std::initializer_list<const char*> names, bool spareOwn) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    for (const char* name : names) {
      const pid_t pid = TemporaryOf(entry->d_name, name);
      if (pid == 0 || IsOtherLiveProcess(pid) || (spareOwn && pid == getpid())) continue;
      struct stat st;
      if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
        unlinkat(dirFd, entry->d_name, 0);
    }
  }
  closedir(dir);
}

// Gives the unnamed file open as `fd` the name `path`, which must not exist.
// Through /proc, which needs no privilege; AT_EMPTY_PATH where /proc is not
// mounted.
bool LinkUnnamed(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT || access("/proc/self/fd", F_OK) == 0) return false;
  return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

enum class Outcome { kWritten, kFailed, kUnsupported };

Outcome Failed(int fd) {
  Drop(fd);
  return Outcome::kFailed;
}

// The whole file, open as `fd` without a name, takes the place of `path`.
// A new target gets the name in one step. An old one is replaced by a
// rename from a temporary name; that name exists only between two calls,
// and what a kill there leaves is a whole copy, which the next save of the
// target removes.
Outcome PublishUnnamed(int fd, const std::string& path) {
  if (LinkUnnamed(fd, path)) {
    if (close(fd) == 0) return Outcome::kWritten;
    const int error = errno;
    unlink(path.c_str());  // it was not there before
    errno = error;
    return Outcome::kFailed;
  }
  if (errno == EPERM || errno == ENOENT) {  // no way to link here
    Drop(fd);
    return Outcome::kUnsupported;
  }
  if (errno != EEXIST) return Failed(fd);
  RemoveLeftovers(FolderOf(path), {NameOf(path).c_str()}, true);
  const std::string temporary = TemporaryName(path);
  if (!LinkUnnamed(fd, temporary)) return Failed(fd);
  if (close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
    Abandon(temporary, -1);
    return Outcome::kFailed;
  }
  return Outcome::kWritten;
}

// The bytes go to a file without a name in the target's folder (O_TMPFILE),
// which vanishes with the process whatever ends it.
Outcome WriteThroughUnnamedFile(const std::string& path, const void* data, size_t size, mode_t mode) {
  const int fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    const bool unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    return unsupported ? Outcome::kUnsupported : Outcome::kFailed;
  }
  if (!WriteAll(fd, data, size) || fsync(fd) != 0) return Failed(fd);
  return PublishUnnamed(fd, path);
}

}  // namespace

bool WriteWholeFile(const std::string& path, const void* data, size_t size, mode_t mode) {
  if ((size > 0 && !data) || path.empty()) {
    errno = EINVAL;
    return false;
  }
  const Outcome outcome = WriteThroughUnnamedFile(path, data, size, mode);
  if (outcome != Outcome::kUnsupported) return outcome == Outcome::kWritten;
  return WriteWholeFileThroughNamedTemporary(path, data, size, mode);
}

bool WriteWholeFileThroughNamedTemporary(const std::string& path, const void* data, size_t size, mode_t mode) {
  if ((size > 0 && !data) || path.empty()) {
    errno = EINVAL;
    return false;
  }
  RemoveLeftovers(FolderOf(path), {NameOf(path).c_str()}, true);
  std::string temporary = TemporaryName(path);
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  if (!WriteAll(fd, data, size) || fsync(fd) != 0) return Abandon(temporary, fd);
  if (close(fd) != 0) return Abandon(temporary, -1);
  if (rename(temporary.c_str(), path.c_str()) != 0) return Abandon(temporary, -1);
  return true;
}

void RemoveLeftoverTemporaryFiles(const std::string& folder, std::initializer_list<const char*> names) {
  RemoveLeftovers(folder, names, false);
}
