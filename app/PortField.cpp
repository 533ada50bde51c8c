/*
 * Filters the port field to digits and checks its value. KeepDigitsOnly edits the text and its
 * cursor positions in place. CheckPort reads the digits, treats none as the model's port, and
 * turns any value over 65535 into an error message.
 */
#include "app/PortField.h"

#include <cstdio>

namespace {
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
}  // namespace

void KeepDigitsOnly(std::wstring& text, long* from, long* to, long* insertion) {
  std::wstring kept;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      kept += text[i];
      continue;
    }
    // Position i in the old text is position kept.size() in the new one.
    const long removedAt = static_cast<long>(kept.size());
    // Each removal moves back every position lying after it. For "1a2b" with all three positions
    // at 4, the result is "12" with all three at 2.
    for (long* position : {from, to, insertion})
      if (*position > removedAt) --*position;
  }
  text.swap(kept);
}

KRTPortCheck CheckPort(const std::wstring& text, uint16_t emptyFieldPort) {
  long value = 0;
  bool any = false;
  for (wchar_t c : text) {
    if (!IsDigit(c)) continue;
    any = true;
    // Growth stops once the value passes 99999, so the long cannot overflow. "1234567" stops at
    // 123456, which the message then shows.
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
