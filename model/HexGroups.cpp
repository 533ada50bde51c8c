#include "model/HexGroups.h"

#include <cctype>

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

// One %x conversion; advances `p` past it. Only the low byte is kept, which
// is all the callers store, so long groups cannot overflow.
bool ReadGroup(const char*& p, uint8_t& out) {
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigitValue(p[2]) >= 0) p += 2;
  if (HexDigitValue(*p) < 0) return false;
  unsigned value = 0;
  for (int digit; (digit = HexDigitValue(*p)) >= 0; ++p) value = ((value << 4) | unsigned(digit)) & 0xFFu;
  out = static_cast<uint8_t>(negative ? (0u - value) & 0xFFu : value);
  return true;
}

}  // namespace

bool ParseHexGroups(const char* text, char separator, size_t count, uint8_t* out) {
  if (!text || !out) return false;
  const char* p = text;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && *p++ != separator) return false;
    if (!ReadGroup(p, out[i])) return false;
  }
  return true;
}
