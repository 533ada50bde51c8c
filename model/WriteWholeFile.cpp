#include "model/WriteWholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

// A name beside the target that no other writer (thread or process) picks.
std::string TemporaryName(const std::string& path) {
  static std::atomic<uint32_t> counter{0};
  return path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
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
