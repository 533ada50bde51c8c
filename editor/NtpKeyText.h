#pragma once
// The NTP symmetric keys as the editor shows them: one line per key ("%u MD5
// %s", "%u SHA1 %s", "%u AES128CMAC %s") behind a block of example comments,
// and the hexadecimal text of key bytes that the PTP keys share.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/NtpSymmetricKey.h"

using NtpKeyTable = std::array<NtpSymmetricKey, kNtpSymmetricKeyCount>;

// The comment block the keys box opens with (six lines, the last empty).
extern const char* const kNtpKeyCommentBlock;

// Two lower-case hex digits per byte, first byte first.
std::string BytesToHexString(const uint8_t* bytes, size_t count);
// Fills exactly `count` bytes, two characters each: one or two leading hex
// digits give their value, anything else 0; bytes past the text are 0. So
// "abc" gives 0xAB, 0x0C, then zeros.
void HexStringToBytes(const std::string& text, uint8_t* bytes, size_t count);

// One key as its line, without a line end; an empty text for a type that is
// none of the three. A hex key is written up to its last non-zero byte (at
// least one), so that keys with zero bytes inside read back the same.
std::string FormatNtpKeyLine(const NtpSymmetricKey& key);
// Reads a key line: fields split on white space, a key id of 1 to 4294967295,
// the type word exactly, a key of 1 to 40 bytes (an even count of hex digits
// for SHA1 and AES128CMAC); words after the key are ignored. False leaves
// `key` as it was.
bool ParseNtpKeyLine(NtpSymmetricKey& key, const std::string& line);

// The keys box as the page shows it: the comment block, then, with
// authentication on, one line per key up to the first empty entry or one of
// another type.
std::string FormatNtpKeyText(const NtpKeyTable& keys, bool authentication);

enum class NtpKeyTextStatus { kRead, kNoKey, kBadLine, kTooManyKeys };

struct NtpKeyTextResult {
  NtpKeyTextStatus status = NtpKeyTextStatus::kRead;
  std::string badLine;  // the line that is no key line
  NtpKeyTable keys{};   // the keys read, zero entries after them
  size_t count = 0;
};

// Reads the keys box: lines that start with "#" and empty lines are skipped,
// every other line must be a key line; at most five keys, and nothing after
// the fifth but line breaks.
NtpKeyTextResult ReadNtpKeyText(const std::string& text);
