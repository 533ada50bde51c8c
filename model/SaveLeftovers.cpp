#include "model/SaveLeftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr char kSaveMark[] = ".krtrc-save.";

// Digits only, at least one, that fit 64 bits.
std::optional<uint64_t> ReadNumber(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = uint64_t(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The numbers of "<n>.<n>...", exactly `count` of them.
std::optional<std::vector<uint64_t>> ReadNumbers(const std::string& text, size_t count) {
  std::vector<uint64_t> numbers;
  size_t from = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t dot = i + 1 < count ? text.find('.', from) : text.size();
    if (dot == std::string::npos) return std::nullopt;
    const std::optional<uint64_t> number = ReadNumber(text.substr(from, dot - from));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    from = dot + 1;
  }
  return numbers;
}

bool ValidPid(uint64_t pid) { return pid > 0 && pid <= uint64_t(INT32_MAX); }

// The start time of a running process (field 22 of /proc/<pid>/stat), 0 when
// it has ended or is a zombie (which finishes no save), or nothing when
// /proc cannot tell.
std::optional<uint64_t> StartTicks(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Missing /proc says nothing; a process hidden from us may run.
    if (errno != ENOENT || access("/proc/self/stat", R_OK) != 0) return std::nullopt;
    return 0;
  }
  char text[1024];
  ssize_t length;
  do length = read(fd, text, sizeof text - 1);
  while (length < 0 && errno == EINTR);
  close(fd);
  if (length <= 0) return 0;
  const std::string stat(text, size_t(length));
  // The command name may hold blanks and parentheses: fields count from
  // the last ')'. The state is field 3, the start time field 22.
  size_t at = stat.rfind(')');
  if (at == std::string::npos || at + 2 >= stat.size()) return 0;
  at += 2;
  if (stat[at] == 'Z' || stat[at] == 'X') return 0;
  for (int field = 3; field < 22; ++field) {
    at = stat.find(' ', at);
    if (at == std::string::npos) return 0;
    ++at;
  }
  const size_t end = stat.find(' ', at);
  return ReadNumber(stat.substr(at, end == std::string::npos ? std::string::npos : end - at)).value_or(0);
}

uint64_t OwnStartTicks() { return StartTicks(getpid()).value_or(0); }

// Without /proc only the process id is left to go by.
bool Runs(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Whether the save that named `entry` can no longer finish, when the entry
// is a temporary name of ours.
bool IsLeftover(const std::string& entry, OwnSaves own) {
  const size_t mark = entry.rfind(kSaveMark);
  if (mark == std::string::npos || mark == 0) return false;
  const auto numbers = ReadNumbers(entry.substr(mark + sizeof kSaveMark - 1), 3);
  if (!numbers || !ValidPid((*numbers)[0])) return false;
  const pid_t pid = pid_t((*numbers)[0]);
  const uint64_t start = (*numbers)[1];
  if (pid == getpid()) return start != OwnStartTicks() || own == OwnSaves::kRemove;
  const std::optional<uint64_t> running = StartTicks(pid);
  if (!running || start == 0) return !Runs(pid);
  return *running != start;
}

}  // namespace

std::string NextTemporaryName(const std::string& path) {
  static std::atomic<uint64_t> counter{0};
  return path + kSaveMark + std::to_string(getpid()) + "." + std::to_string(OwnStartTicks()) + "." +
         std::to_string(counter++);
}

void RemoveLeftoverSaves(const std::string& folder, OwnSaves own) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  std::vector<std::string> privateOnes, others;
  while (const dirent* entry = readdir(dir)) {
    if (!IsLeftover(entry->d_name, own)) continue;
    struct stat st;
    if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
      continue;
    ((st.st_mode & 077) == 0 ? privateOnes : others).push_back(entry->d_name);
  }
  for (const auto* list : {&privateOnes, &others})
    for (const std::string& name : *list) unlinkat(dirFd, name.c_str(), 0);
  closedir(dir);
}
