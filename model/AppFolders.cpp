#include "model/AppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>

namespace {

std::string Home() {
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? home : "";
}

std::string WithSlash(std::string path) {
  if (path.empty()) return "./";
  if (path.back() != '/') path += '/';
  return path;
}

// Value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/..." or an absolute path.
std::string DocumentsFromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file = config && *config == '/' ? std::string(config) : home.empty() ? "" : home + "/.config";
  if (file.empty()) return "";
  // The eight folders the file names, a line each of a key and a path of at
  // most PATH_MAX bytes, and as many lines again of comments.
  constexpr size_t kUserDirsLimit = 16 * (PATH_MAX + 32);
  std::vector<uint8_t> bytes;
  ReadFileStart(file + "/user-dirs.dirs", kUserDirsLimit, bytes);  // a FIFO there must not hang the start
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0 && !home.empty()) value = home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return "";
}

}  // namespace

std::string GetLocalDataBase() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return xdg;
  std::string home = Home();
  return home.empty() ? "" : home + "/.local/share";
}

std::string GetDocumentsBase() {
  std::string home = Home();
  std::string documents = DocumentsFromUserDirs(home);
  if (!documents.empty()) return documents;
  return home.empty() ? "" : home + "/Documents";
}

void CreateDirectoryIfMissing(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) == 0) return;
  // Parents first: on a fresh account even ~/.local/share may be missing.
  size_t cut = path.find_last_of('/', path.size() > 1 && path.back() == '/' ? path.size() - 2 : std::string::npos);
  if (cut != std::string::npos && cut > 0) CreateDirectoryIfMissing(path.substr(0, cut));
  mkdir(path.c_str(), 0700);
}

std::string GetAppFolder(int kind) {
  static const char* const kLevels[10][3] = {
      {}, {"Tallwick"}, {"Tallwick", "krtd"}, {"Tallwick", "krtrc"}, {"Tallwick"},
      {}, {"Tallwick"}, {"Tallwick", "krtrc"}, {"Tallwick", "krtrc", "Savefiles"},
      {"Tallwick", "krtrc", "Statistics"},
  };
  std::string base = kind <= 4 ? GetLocalDataBase() : GetDocumentsBase();
  if (!base.empty()) CreateDirectoryIfMissing(base);
  std::string path = WithSlash(base.empty() ? "." : base);
  if (kind < 0 || kind > 9) return path;
  for (const char* level : kLevels[kind]) {
    if (!level) break;
    path += level;
    path += '/';
    CreateDirectoryIfMissing(path);
  }
  return path;
}

namespace {

enum class Excess { kCut, kRefuse };

FileReadResult Unreadable(int error) { return {FileReadStatus::kUnreadable, error}; }

FileReadResult NotRegular(const struct stat& st) {
  return {FileReadStatus::kNotRegular, S_ISDIR(st.st_mode) ? EISDIR : 0};
}

// Reads `out.size()` bytes; false on an error or a file shorter than that.
bool ReadExactly(int fd, std::vector<uint8_t>& out) {
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;  // shorter than its size said
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// Only a regular file is opened: opening a FIFO may wait for a writer and
// opening a device may act on it. One descriptor for the second check and
// the read, so that the file cannot be swapped between them; O_NONBLOCK in
// case it was swapped for a FIFO before the open.
FileReadResult ReadRegular(const std::string& path, int extraFlags, size_t limit, Excess excess,
                           std::vector<uint8_t>& out) {
  std::vector<uint8_t>().swap(out);
  if (path.empty()) return Unreadable(ENOENT);
  struct stat st;
  if (((extraFlags & O_NOFOLLOW) ? lstat(path.c_str(), &st) : stat(path.c_str(), &st)) != 0) return Unreadable(errno);
  if (!S_ISREG(st.st_mode)) return NotRegular(st);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | extraFlags);
  if (fd < 0) return Unreadable(errno);
  FileReadResult result;
  if (fstat(fd, &st) != 0) {
    result = Unreadable(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result = NotRegular(st);
  } else if (excess == Excess::kRefuse && uint64_t(st.st_size) > limit) {
    result.status = FileReadStatus::kTooLarge;
  } else {
    try {
      out.resize(std::min<uint64_t>(uint64_t(st.st_size), limit));
      if (!ReadExactly(fd, out)) result = Unreadable(errno);
    } catch (const std::bad_alloc&) {
      result = Unreadable(ENOMEM);
    }
  }
  close(fd);
  if (result.status != FileReadStatus::kRead) std::vector<uint8_t>().swap(out);
  return result;
}

// The older readers see an empty file as one that cannot be read.
bool ReadNonEmpty(const std::string& path, int extraFlags, size_t limit, std::vector<uint8_t>& out) {
  const bool read = ReadRegular(path, extraFlags, limit, Excess::kCut, out).status == FileReadStatus::kRead;
  return read && !out.empty();
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) { return ReadNonEmpty(path, 0, SIZE_MAX, out); }

bool ReadFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  return ReadNonEmpty(path, 0, limit, out);
}

bool ReadOwnFile(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  return ReadNonEmpty(path, O_NOFOLLOW, limit, out);
}

FileReadResult ReadPickedFile(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  return ReadRegular(path, 0, limit, Excess::kRefuse, out);
}
