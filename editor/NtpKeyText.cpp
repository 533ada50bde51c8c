/*
 * Converts the NTP symmetric key table to and from the editor's keys text. FormatNtpKeyText writes
 * the comment block and one FormatNtpKeyLine per key. ReadNtpKeyText walks the text line by line,
 * skips comment and empty lines, and fills the table in order through ParseNtpKeyLine. It stops at
 * the first bad line, or when the table is full and text is left. Hex keys are written with
 * BytesToHexString and read back with HexStringToBytes.
 */
#include "editor/NtpKeyText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/NumberText.h"

const char* const kNtpKeyCommentBlock =
    "# Examples:\n"
    "# 1 MD5 Jx8-tPq2=Lr_Vn5bKz3c\n"
    "# 2 SHA1 b17e0c93a6d24f58e01b7c3d9a62f4e8b05c7d1a\n"
    "# 3 AES128CMAC 3c8e1a7f05b9d246e7a1c30f8b5d92e64a0f1c7b\n"
    "# All configured keys (max. 5) will automatically be treated as trusted keys\n"
    "\n";

namespace {

// The key field's size bounds both the MD5 text and the decoded hex bytes.
constexpr size_t kKeyBytes = sizeof(NtpSymmetricKey::key);

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// White space as the C library's scanners see it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The first `count` words of a line; fewer when the line has fewer.
std::vector<std::string> FirstWords(const std::string& line, size_t count) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (words.size() < count) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // Only blanks are left, so the line has fewer words than were asked for.
    if (pos == line.size()) break;
    size_t stop = pos;
    while (stop < line.size() && !IsBlank(line[stop])) ++stop;
    words.push_back(line.substr(pos, stop - pos));
    pos = stop;
  }
  return words;
}

bool IsEvenHex(const std::string& text) {
  if (text.size() % 2 != 0) return false;
  for (char c : text)
    if (HexDigit(c) < 0) return false;
  return true;
}

const char* TypeWord(uint8_t type) {
  switch (type) {
    case 0: return "MD5";
    case 1: return "SHA1";
    case 2: return "AES128CMAC";
    default: return nullptr;
  }
}

}  // namespace

std::string BytesToHexString(const uint8_t* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

void HexStringToBytes(const std::string& text, uint8_t* bytes, size_t count) {
  size_t pos = 0;
  for (size_t i = 0; i < count; ++i, pos += 2) {
    uint8_t value = 0;
    const int high = pos < text.size() ? HexDigit(text[pos]) : -1;
    if (high >= 0) {
      const int low = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : -1;
      value = uint8_t(low >= 0 ? high * 16 + low : high);
    }
    bytes[i] = value;
  }
}

std::string FormatNtpKeyLine(const NtpSymmetricKey& key) {
  const char* word = TypeWord(key.keyType);
  if (!word) return std::string();
  std::string keyText;
  if (key.keyType == 0) {
    // MD5 keys are stored as raw characters. strnlen stops at the first zero byte or at the
    // field's end, so a key that fills every byte needs no terminator.
    keyText.assign(reinterpret_cast<const char*>(key.key), strnlen(reinterpret_cast<const char*>(key.key), kKeyBytes));
  } else {
    size_t length = kKeyBytes;
    while (length > 1 && key.key[length - 1] == 0) --length;
    keyText = BytesToHexString(key.key, length);
  }
  return std::to_string(key.keyId) + ' ' + word + ' ' + keyText;
}

bool ParseNtpKeyLine(NtpSymmetricKey& key, const std::string& line) {
  const std::vector<std::string> words = FirstWords(line, 3);
  if (words.size() < 3) return false;
  const std::optional<uint64_t> id = ParseDecimal(words[0], UINT32_MAX);
  // Id 0 would mark the end of the table and hide the keys after it.
  if (!id || *id == 0) return false;
  const std::string& word = words[1];
  const std::string& text = words[2];
  // The check counts characters, so a hex key may have at most kKeyBytes digits, which decode to
  // half as many bytes.
  if (text.size() > kKeyBytes) return false;
  // The line is filled into a zeroed local first, so a refused line leaves `key` unchanged and the
  // unused bytes stay zero.
  NtpSymmetricKey read{};
  read.keyId = uint32_t(*id);
  if (word == "MD5") {
    read.keyType = 0;
    std::memcpy(read.key, text.data(), text.size());
  } else if (word == "SHA1" || word == "AES128CMAC") {
    if (!IsEvenHex(text)) return false;
    read.keyType = word == "SHA1" ? 1 : 2;
    HexStringToBytes(text, read.key, kKeyBytes);
  } else {
    return false;
  }
  key = read;
  return true;
}

std::string FormatNtpKeyText(const NtpKeyTable& keys, bool authentication) {
  std::string text = kNtpKeyCommentBlock;
  if (!authentication) return text;
  for (const NtpSymmetricKey& key : keys) {
    // Stops at the first free id or unknown type; ReadNtpKeyText leaves zero entries after the
    // keys it read, so these end the list.
    if (key.keyId == 0 || !TypeWord(key.keyType)) break;
    text += FormatNtpKeyLine(key) + '\n';
  }
  return text;
}

NtpKeyTextResult ReadNtpKeyText(const std::string& text) {
  NtpKeyTextResult result;
  const size_t end = text.size();
  size_t pos = 0;
  while (true) {
    // Comments and empty lines; a "#" after blanks starts no comment.
    while (pos < end && (text[pos] == '#' || text[pos] == '\n')) {
      // Skips whole lines, from a "#" or from an empty line's newline to just past the next
      // newline, or to the end of the text.
      const size_t lineEnd = text.find('\n', pos);
      pos = lineEnd == std::string::npos ? end : lineEnd + 1;
    }
    if (pos == end) break;
    const size_t lineEnd = std::min(text.find('\n', pos), end);
    const std::string line = text.substr(pos, lineEnd - pos);
    // Parses straight into the next table slot. A refusal leaves that slot as it was, which is
    // zero from the result's initialization.
    if (!ParseNtpKeyLine(result.keys[result.count], line)) {
      result.status = NtpKeyTextStatus::kBadLine;
      result.badLine = line;
      return result;
    }
    ++result.count;
    pos = lineEnd;
    while (pos < end && text[pos] == '\n') ++pos;
    // More text after a full table is refused, but trailing line breaks were skipped just above,
    // so they do not count. This check also keeps keys[count] inside the table on the next pass.
    if (pos < end && result.count == result.keys.size()) {
      result.status = NtpKeyTextStatus::kTooManyKeys;
      return result;
    }
  }
  if (result.count == 0) result.status = NtpKeyTextStatus::kNoKey;
  return result;
}
