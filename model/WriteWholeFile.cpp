#include "model/WriteWholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "model/SaveLeftovers.h"

namespace {

std::atomic<SaveStepHook> stepHook{nullptr};

void Reached(SaveStep step) {
  if (SaveStepHook hook = stepHook.load()) hook(step);
}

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

// What ended saves beside `path` left, before this one adds its own.
void RemoveLeftoversBeside(const std::string& path) {
  RemoveLeftoverSaves(FolderOf(path), OwnSaves::kSpare);
  Reached(SaveStep::kStarted);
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

// Gives the unnamed file a temporary name beside `path`; a name that is
// taken is passed over for the next one, however many are: each name is
// new to this process, so the tries end with the files that are there.
std::string LinkTemporary(int fd, const std::string& path) {
  for (;;) {
    std::string temporary = NextTemporaryName(path);
    if (LinkUnnamed(fd, temporary)) return temporary;
    if (errno != EEXIST) return std::string();
  }
}

// The whole file, open as `fd` without a name, takes the place of `path`.
// A new target gets the name in one step. An old one is replaced by a
// rename from a temporary name; that name exists only between two calls,
// and what a kill there leaves is a whole copy, which the next save beside
// it removes.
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
  const std::string temporary = LinkTemporary(fd, path);
  if (temporary.empty()) return Failed(fd);
  Reached(SaveStep::kNamed);
  if (close(fd) != 0) {
    Abandon(temporary, -1);
    return Outcome::kFailed;
  }
  Reached(SaveStep::kClosed);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    Abandon(temporary, -1);
    return Outcome::kFailed;
  }
  return Outcome::kWritten;
}

// Writes and flushes to disk.
bool WriteAndSync(int fd, const void* data, size_t size) {
  if (!WriteAll(fd, data, size)) return false;
  Reached(SaveStep::kWritten);
  if (fsync(fd) != 0) return false;
  Reached(SaveStep::kSynced);
  return true;
}

// The bytes go to a file without a name in the target's folder (O_TMPFILE),
// which vanishes with the process whatever ends it.
Outcome WriteThroughUnnamedFile(const std::string& path, const void* data, size_t size, mode_t mode) {
  const int fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    const bool unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    return unsupported ? Outcome::kUnsupported : Outcome::kFailed;
  }
  Reached(SaveStep::kCreated);
  if (!WriteAndSync(fd, data, size)) return Failed(fd);
  return PublishUnnamed(fd, path);
}

// A new file under a temporary name beside `path`; a name that is taken is
// passed over for the next one, as in LinkTemporary. -1 with errno when
// none could be created.
int CreateTemporary(const std::string& path, mode_t mode, std::string& temporary) {
  for (;;) {
    temporary = NextTemporaryName(path);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

// The bytes go to a file with a temporary name from the start, which a kill
// before the rename leaves for the next save beside it.
bool WriteThroughNamedFile(const std::string& path, const void* data, size_t size, mode_t mode) {
  std::string temporary;
  const int fd = CreateTemporary(path, mode, temporary);
  if (fd < 0) return false;
  Reached(SaveStep::kNamed);
  if (!WriteAndSync(fd, data, size)) return Abandon(temporary, fd);
  if (close(fd) != 0) return Abandon(temporary, -1);
  Reached(SaveStep::kClosed);
  if (rename(temporary.c_str(), path.c_str()) != 0) return Abandon(temporary, -1);
  return true;
}

bool Unusable(const std::string& path, const void* data, size_t size) {
  if ((size > 0 && !data) || path.empty()) {
    errno = EINVAL;
    return true;
  }
  return false;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const void* data, size_t size, mode_t mode) {
  if (Unusable(path, data, size)) return false;
  RemoveLeftoversBeside(path);
  const Outcome outcome = WriteThroughUnnamedFile(path, data, size, mode);
  if (outcome != Outcome::kUnsupported) return outcome == Outcome::kWritten;
  return WriteThroughNamedFile(path, data, size, mode);
}

bool WholeFileSaveSeams::WriteThroughNamedTemporary(const std::string& path, const void* data, size_t size,
                                                    mode_t mode) {
  if (Unusable(path, data, size)) return false;
  RemoveLeftoversBeside(path);
  return WriteThroughNamedFile(path, data, size, mode);
}

void RemoveLeftoverTemporaryFiles(const std::string& folder) { RemoveLeftoverSaves(folder, OwnSaves::kRemove); }

void WholeFileSaveSeams::SetStepHook(SaveStepHook hook) { stepHook.store(hook); }
