/*
 * Parses field text into bounded numbers. The decimal, signed and hex parsers share ParseDigits,
 * which tests each digit against the limit before multiplying. CheckPort reads the port its own
 * way and skips non-digits.
 */
#include "common/NumberText.h"

#include <cstdio>

#include "model/HexGroups.h"

namespace {

bool IsDecimalDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Digits in `base` from `text`, refused past `max` (so no overflow).
std::optional<uint64_t> ParseDigits(const std::string& text, size_t start, unsigned base, uint64_t max) {
  if (start >= text.size()) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = start; i < text.size(); ++i) {
    const int digit = base == 16 ? HexDigitValue(text[i]) : (IsDecimalDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    // This is true exactly when value*base+digit would exceed max. With max 255 and value 25,
    // digit 6 gives (255-6)/10 = 24, and 25 > 24, so "256" is refused.
    if (value > (max - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

}  // namespace

std::optional<uint64_t> ParseDecimal(const std::string& text, uint64_t max) { return ParseDigits(text, 0, 10, max); }

std::optional<int64_t> ParseSignedDecimal(const std::string& text, int64_t min, int64_t max) {
  const bool negative = !text.empty() && text[0] == '-';
  // A negative text may reach |min|, computed as -(min+1)+1 so that INT64_MIN gives 2^63 without
  // overflow. Otherwise the limit is max, and it is 0 when the allowed side has no values.
  const uint64_t limit = negative ? (min < 0 ? uint64_t(-(min + 1)) + 1 : 0) : (max < 0 ? 0 : uint64_t(max));
  const std::optional<uint64_t> magnitude = ParseDigits(text, negative ? 1 : 0, 10, limit);
  if (!magnitude) return std::nullopt;
  // -(m - 1) - 1 reaches the smallest value without overflow.
  const int64_t value = !negative ? int64_t(*magnitude) : *magnitude == 0 ? 0 : -int64_t(*magnitude - 1) - 1;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<uint64_t> ParseHex(const std::string& text, uint64_t max) { return ParseDigits(text, 0, 16, max); }

KRTPortCheck CheckPort(const std::wstring& text, uint16_t emptyFieldPort) {
  long value = 0;
  bool any = false;
  for (wchar_t c : text) {
    if (!IsDecimalDigit(c)) continue;
    any = true;
    // Once past 99999 the value stops growing but stays above 65535. "1234567" stops at 123456,
    // which the message then shows.
    if (value <= 99999) value = value * 10 + (c - L'0');  // stops growing once too large
  }
  if (!any) return {true, emptyFieldPort, std::string()};
  if (value > 65535) {
    char message[64];
    std::snprintf(message, sizeof message, "%ld is not a valid TCP port!", value);
    return {false, 0, message};
  }
  return {true, static_cast<uint16_t>(value), std::string()};
}
