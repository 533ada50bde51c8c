/*
 * Checks UTF-8 one sequence at a time, turns text that fails into Latin-1 byte by byte, and cuts
 * UTF-8 text at character boundaries by skipping continuation bytes (10xxxxxx).
 */
#include "model/Utf8Text.h"

namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 when `lead` cannot
// start one.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads from 0xF5 up would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Length of the valid sequence at `pos`, 0 when there is none.
size_t ValidSequenceAt(const std::string& s, size_t pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  const size_t length = SequenceLength(lead);
  if (length == 0 || pos + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 0;
  // The guard keeps a one-byte sequence from reading past the end; its second byte feeds none of
  // the checks below.
  const auto second = static_cast<unsigned char>(s[pos + 1 < s.size() ? pos + 1 : pos]);
  // Overlong forms, UTF-16 surrogates and code points above U+10FFFF.
  if (lead == 0xE0 && second < 0xA0) return 0;
  if (lead == 0xED && second > 0x9F) return 0;
  if (lead == 0xF0 && second < 0x90) return 0;
  if (lead == 0xF4 && second > 0x8F) return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t length = ValidSequenceAt(bytes, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::string ModelTextToUtf8(const std::string& bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A byte from 0x80 up is its own code point: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string CutUtf8ToBytes(const std::string& utf8, size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return utf8.substr(0, end);
}

std::string CutUtf8ToCharacters(const std::string& utf8, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < utf8.size(); ++n) {
    ++pos;
    while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) ++pos;
  }
  return utf8.substr(0, pos);
}
