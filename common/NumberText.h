#pragma once
// Numbers read from the text of a field. A field's text is read whole: a
// value that does not fit its field is refused, never cut to its low bits.
#include <cstdint>
#include <optional>
#include <string>

// Digits only (no blank, no sign), at least one, at most `max`.
std::optional<uint64_t> ParseDecimal(const std::string& text, uint64_t max);
// An optional "-" then digits, within `min` .. `max`.
std::optional<int64_t> ParseSignedDecimal(const std::string& text, int64_t min, int64_t max);
// Hexadecimal digits only (either case), at least one, at most `max`.
std::optional<uint64_t> ParseHex(const std::string& text, uint64_t max);

struct KRTPortCheck {
  bool ok;
  uint16_t port;
  std::string error;  // the message shown when not ok
};

// The connect dialog's destination port. Non-digits are ignored as the
// field ignores them; an empty field means the service model's port.
KRTPortCheck CheckPort(const std::wstring& text, uint16_t emptyFieldPort);
