#pragma once
// The file that replaces the compiled-in record key without rebuilding:
// record.key in the controller's folder, 32 hexadecimal digits on its first
// line, used only when it is a regular file (not a link) of our own user,
// readable by its owner alone. A file that is there but not used is worth a
// word to the user: a login with it then fails for no visible reason.
#include <cstdint>
#include <string>

enum class RecordKeyState {
  kAbsent,
  kUsed,
  kLink,          // a symbolic link, never followed
  kNotAFile,      // a folder, a FIFO, a device
  kOtherOwner,    // owned by another user
  kOpenToOthers,  // group or others may read or change it
  kUnreadable,    // open or read failed
  kWrongLength,   // the first line is not 32 characters
  kNotHex,        // 32 characters, not all hexadecimal digits
};

struct RecordKeyCheck {
  RecordKeyState state = RecordKeyState::kAbsent;
  unsigned mode = 0;  // the permission bits, for kOpenToOthers
  int error = 0;      // errno, for kUnreadable
};

std::string RecordKeyFilePath();
// Reads and checks the file; `key` is written only when it is used.
RecordKeyCheck CheckRecordKeyFile(const std::string& path, uint8_t key[16]);
// Why a file that is there is not used, in a few words; empty when the file
// is absent or used. It never quotes the file's contents.
std::string RecordKeyIgnoredReason(const RecordKeyCheck& check);
