#include "common/InputFilter.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHexDigit(wchar_t c) { return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

struct Range {
  int64_t min;
  int64_t max;
};

bool HasRange(InputFilter filter, Range* range) {
  switch (filter) {
    case InputFilter::Int16: *range = {-32768, 32767}; return true;
    // The unsigned filters have an upper limit only: a "-" goes by the
    // character rule.
    case InputFilter::Percent: *range = {INT64_MIN, 100}; return true;
    case InputFilter::UInt8: *range = {INT64_MIN, 255}; return true;
    case InputFilter::UInt16: *range = {INT64_MIN, 65535}; return true;
    default: return false;
  }
}

bool SelectionFollows(InputFilter filter) {
  Range unused;
  return filter == InputFilter::Digits || HasRange(filter, &unused);
}

// Whether `c` stays, given what is kept of the text before it.
bool Keeps(InputFilter filter, wchar_t c, const std::wstring& kept) {
  switch (filter) {
    case InputFilter::NumberList: return IsDigit(c) || (c == L',' && (kept.empty() || kept.back() != L','));
    case InputFilter::HexDigits: return IsHexDigit(c);
    case InputFilter::Int16: return IsDigit(c) || (c == L'-' && kept.empty());
    case InputFilter::IPv4: return IsDigit(c) || c == L'.';
    case InputFilter::IPv6: return IsHexDigit(c) || c == L':';
    case InputFilter::Mac: return IsHexDigit(c) || c == L':' || c == L'-';
    default: return IsDigit(c);
  }
}

// Whether the text begins with a number (blanks, at most one sign, digits)
// outside `range`. Long digit runs saturate, so any length is safe.
bool LeadingNumberOutside(const std::wstring& text, Range range) {
  size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i >= text.size() || !IsDigit(text[i])) return false;
  const int64_t cap = int64_t(1) << 40;
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min(cap, value * 10 + (text[i] - L'0'));
  if (negative) value = -value;
  return value < range.min || value > range.max;
}

long Clamp(long position, size_t length) { return std::clamp(position, 0L, static_cast<long>(length)); }

}  // namespace

TextWithCaret ApplyInputFilter(InputFilter filter, TextWithCaret field) {
  Range range;
  if (HasRange(filter, &range) && LeadingNumberOutside(field.text, range)) field.text.pop_back();

  const bool selectionFollows = SelectionFollows(filter);
  std::wstring kept;
  kept.reserve(field.text.size());
  for (wchar_t c : field.text) {
    if (Keeps(filter, c, kept)) {
      kept += c;
      continue;
    }
    // The removed character stood where the next kept one will.
    const long at = static_cast<long>(kept.size());
    if (at < field.insertion) --field.insertion;
    if (selectionFollows) {
      if (at < field.from) --field.from;
      if (at < field.to) --field.to;
    }
  }
  field.text.swap(kept);
  field.insertion = Clamp(field.insertion, field.text.size());
  field.from = Clamp(field.from, field.text.size());
  field.to = Clamp(field.to, field.text.size());
  return field;
}
