/*
 * Reads the record-key file through one descriptor: it opens without following links, checks type,
 * owner and mode with fstat, reads at most 80 bytes, then parses the first line as 32 hex digits
 * into 16 bytes. Each outcome is a RecordKeyCheck state, and RecordKeyIgnoredReason turns the
 * states of a file that exists but is not used into a short message.
 */
#include "model/RecordKeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/AppFolders.h"
#include "model/HexGroups.h"

namespace {

RecordKeyCheck Checked(RecordKeyState state, unsigned mode = 0, int error = 0) { return {state, mode, error}; }

RecordKeyCheck OpenFailed(int error) {
  // ENOTDIR means a folder on the path is a file, so the key file counts as absent, as it does
  // when it is missing.
  if (error == ENOENT || error == ENOTDIR) return Checked(RecordKeyState::kAbsent);
  // With O_NOFOLLOW, opening a symbolic link fails with ELOOP, so that error is read as a link.
  if (error == ELOOP) return Checked(RecordKeyState::kLink);
  return Checked(RecordKeyState::kUnreadable, 0, error);
}

RecordKeyCheck CheckOpened(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return Checked(RecordKeyState::kNotAFile);
  if (st.st_uid != geteuid()) return Checked(RecordKeyState::kOtherOwner);
  // Others could read it or put a key of their own in.
  if ((st.st_mode & 077) != 0) return Checked(RecordKeyState::kOpenToOthers, unsigned(st.st_mode & 0777));
  return Checked(RecordKeyState::kUsed);
}

RecordKeyCheck ParseKeyLine(const char* text, size_t length, uint8_t key[16]) {
  size_t end = 0;
  while (end < length && text[end] != '\n') ++end;
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // An empty file, or a first line of 31 or 33 digits, ends here.
  if (end != 32) return Checked(RecordKeyState::kWrongLength);
  // Digits go into a local copy first, so a bad digit in any pair leaves the caller's key
  // unchanged.
  uint8_t read[16];
  for (int i = 0; i < 16; ++i) {
    int high = HexDigitValue(text[2 * i]), low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return Checked(RecordKeyState::kNotHex);
    read[i] = uint8_t(high << 4 | low);
  }
  std::memcpy(key, read, 16);
  return Checked(RecordKeyState::kUsed);
}

}  // namespace

std::string RecordKeyFilePath() { return GetAppFolder(kFolderControllerData) + "record.key"; }

RecordKeyCheck CheckRecordKeyFile(const std::string& path, uint8_t key[16]) {
  // One descriptor for the checks and the read, so that the file cannot be
  // swapped between them; no symbolic link, and a FIFO must not block us.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return OpenFailed(errno);
  struct stat st;
  RecordKeyCheck check = fstat(fd, &st) == 0 ? CheckOpened(st) : Checked(RecordKeyState::kUnreadable, 0, errno);
  char text[80];  // the key's line and then some: longer is no key
  ssize_t length = -1;
  if (check.state == RecordKeyState::kUsed) {
    do {
      // One read of up to 80 bytes; a first line longer than that cannot reach a newline in the
      // buffer and fails the length check.
      length = read(fd, text, sizeof text);
    } while (length < 0 && errno == EINTR);
    if (length < 0) check = Checked(RecordKeyState::kUnreadable, 0, errno);
  }
  close(fd);
  if (check.state != RecordKeyState::kUsed) return check;
  return ParseKeyLine(text, size_t(length), key);
}

std::string RecordKeyIgnoredReason(const RecordKeyCheck& check) {
  char text[128];
  switch (check.state) {
    case RecordKeyState::kAbsent:
    case RecordKeyState::kUsed: return std::string();
    case RecordKeyState::kLink: return "it is a symbolic link";
    case RecordKeyState::kNotAFile: return "it is not a regular file";
    case RecordKeyState::kOtherOwner: return "it belongs to another user";
    case RecordKeyState::kOpenToOthers:
      // The mode is printed in octal, for example 0644 for a file that group and others can read.
      std::snprintf(text, sizeof text, "its mode is %04o, it must be 0600 (readable by its owner only)", check.mode);
      return text;
    case RecordKeyState::kUnreadable: return std::string("it cannot be read: ") + std::strerror(check.error);
    case RecordKeyState::kWrongLength: return "its first line is not 32 hexadecimal digits long";
    case RecordKeyState::kNotHex: return "its first line holds characters that are not hexadecimal digits";
  }
  return std::string();
}
