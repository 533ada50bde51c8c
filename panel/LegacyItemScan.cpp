/*
 * Implements the item walk and the value conversions that every element reader shares.
 * ScanLegacyItems cuts the text into items and hands each to the action of the first matching
 * table key. The number, fraction, date, address and list helpers then read the value views with
 * fixed ASCII rules, so the locale plays no part. Every view a helper returns points into the
 * caller's text and lives only as long as that text does.
 */
#include "panel/LegacyItemScan.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/TimeOfDay.h"

namespace {

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsAsciiSpace(text[i])) ++i;
  return text.substr(i);
}

bool StartsWith(std::string_view text, const char* key) {
  std::string_view k(key);
  return text.size() >= k.size() && text.compare(0, k.size(), k) == 0;
}

struct ScannedNumber {
  bool found = false;     // digits were there
  bool inRange = true;    // within the signed 32-bit range
  int32_t value = 0;      // clamped to the range
};

// The negative limit is one larger than the positive one, so "-2147483648" stays in range while
// "2147483648" sets inRange false and gives 2147483647. A sign with no digits leaves found false
// and value 0, and any text after the digits is ignored.
ScannedNumber ReadLeadingNumber(std::string_view value) {
  value = TrimLeft(value);
  ScannedNumber out;
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  // Accumulated in 64 bits and stopped once past the 32-bit range, so that
  // any number of digits is read without overflow.
  int64_t magnitude = 0;
  const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
  for (; i < value.size() && IsAsciiDigit(value[i]); ++i) {
    out.found = true;
    // Once magnitude passes the limit it stops growing, so it stays below limit*10+10 and fits in
    // 64 bits however many digits follow.
    if (magnitude <= limit) magnitude = magnitude * 10 + (value[i] - '0');
  }
  if (magnitude > limit) {
    out.inRange = false;
    magnitude = limit;
  }
  out.value = int32_t(negative ? -magnitude : magnitude);
  return out;
}

// Needs exactly count digits at i and leaves i just past them; on failure i may be left partway,
// but every caller then gives up.
bool ReadDigits(std::string_view text, size_t& i, size_t count, int& out) {
  if (i + count > text.size()) return false;
  out = 0;
  for (size_t end = i + count; i < end; ++i) {
    if (!IsAsciiDigit(text[i])) return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

bool Expect(std::string_view text, size_t& i, char c) {
  if (i >= text.size() || text[i] != c) return false;
  ++i;
  return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

// An item runs from its key to the end of the element; when the second quote is missing, its value
// runs to the end of the text.
void ScanLegacyItems(std::string_view text, const std::vector<LegacyKey>& keys) {
  for (int item = 0; item < kLegacyMaxItems && !text.empty(); ++item) {
    const size_t open = text.find('"');
    const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
    LegacyItem current{text, std::string_view()};
    if (open != std::string_view::npos) current.value = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    const LegacyKey* match = nullptr;
    for (const LegacyKey& key : keys) {
      if (StartsWith(text, key.key)) {
        match = &key;
        break;
      }
    }
    if (match) {
      match->action(current);
    } else if (text.front() == '/') {
      return;
    }
    // The scan goes on behind the value; without two quotes nothing is left.
    text = close == std::string_view::npos ? std::string_view() : TrimLeft(text.substr(close + 1));
  }
}

int32_t LegacyNumber(std::string_view value) { return ReadLeadingNumber(value).value; }

std::optional<int32_t> LegacyGroupNumber(std::string_view value) {
  ScannedNumber number = ReadLeadingNumber(value);
  if (!number.found || !number.inRange) return std::nullopt;
  return number.value;
}

double LegacyFraction(std::string_view value) {
  value = TrimLeft(value);
  // from_chars takes a "-" but not a "+", so one leading "+" is dropped first. Parsing stops at
  // the first character that is not part of a number, so "0.95kg" gives 0.95; a value that is out
  // of range or infinite gives 0.
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  double result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result, std::chars_format::general);
  (void)end;
  if (error != std::errc() || !std::isfinite(result)) return 0;
  return result;
}

std::optional<int64_t> LegacyDateTime(std::string_view value) {
  size_t i = 0;
  int year, month, day, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(value, i, 4, year) || !Expect(value, i, '-') || !ReadDigits(value, i, 2, month) ||
      !Expect(value, i, '-') || !ReadDigits(value, i, 2, day))
    return std::nullopt;
  if (i < value.size()) {
    if (value[i] == 'T' || value[i] == ' ') ++i;
    if (!ReadDigits(value, i, 2, hour) || !Expect(value, i, ':') || !ReadDigits(value, i, 2, minute))
      return std::nullopt;
    if (i < value.size() && (!Expect(value, i, ':') || !ReadDigits(value, i, 2, second))) return std::nullopt;
    if (i < value.size()) return std::nullopt;
  }
  // The month is checked before DaysInMonth indexes its table. "2000-02-29" passes because 2000 is
  // divisible by 400; "1900-02-29" fails.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

void ParseLegacyAddress(KRTNetAddr& address, std::string_view value, int32_t mode) {
  auto parsed = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(kKRTAddrUnknown));
  // The std::string copy gives Parse a terminated text, which a string_view does not provide.
  if (parsed->Parse(std::string(value).c_str(), mode)) address.Assign(parsed.get());
}

// The first piece keeps its leading blanks and only pieces after a comma are trimmed; "a,,b" gives
// "a", "" and "b".
std::vector<std::string_view> SplitLegacyList(std::string_view value) {
  std::vector<std::string_view> pieces;
  while (!value.empty()) {
    const size_t comma = value.find(',');
    pieces.push_back(value.substr(0, comma));
    value = comma == std::string_view::npos ? std::string_view() : TrimLeft(value.substr(comma + 1));
  }
  return pieces;
}
