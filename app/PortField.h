#pragma once
// The connect dialog's destination-port field: digits only, at most five.
#include <cstdint>
#include <string>

// Removes every character that is not 0-9, moving the selection ends and the
// insertion point back over the characters removed before them.
void KeepDigitsOnly(std::wstring& text, long* from, long* to, long* insertion);

struct KRTPortCheck {
  bool ok;
  uint16_t port;
  std::string error;  // the message shown when not ok
};

// The port the user gave. Non-digits are ignored as the field ignores them;
// an empty field means the service model's port.
KRTPortCheck CheckPort(const std::wstring& text, uint16_t emptyFieldPort);
