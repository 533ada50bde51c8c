#pragma once
// The key-up filters of the text fields: on every key release a field's
// whole text is cleaned and its caret and selection put back. Only
// characters are kept out here (and, for the range filters, values beyond
// their range); the values themselves are checked on OK.
#include <string>

// A text field as it stands; positions count characters from 0, `from` and
// `to` are equal when nothing is selected.
struct TextWithCaret {
  std::wstring text;
  long insertion = 0;
  long from = 0;
  long to = 0;
};

enum class InputFilter {
  Digits,      // 0-9
  NumberList,  // 0-9 and ",", never two "," in a row
  HexDigits,   // 0-9, a-f, A-F
  Int16,       // 0-9, "-" first only; -32768 to 32767
  IPv4,        // 0-9 and "."
  IPv6,        // 0-9, a-f, A-F and ":"
  Mac,         // 0-9, a-f, A-F, ":" and "-" (also PTP clock identities)
  Percent,     // 0-9; at most 100
  UInt8,       // 0-9; at most 255
  UInt16,      // 0-9; at most 65535
};

// First the range rule: when the text begins with a number (blanks, one
// sign, digits) beyond the filter's range, the text's last character goes,
// once, whatever it is. Then every character outside the filter's set goes;
// the insertion point moves back over the removed characters before it, and
// so do the selection ends for Digits and the range filters (the others keep
// them where they were). Positions end within the text.
TextWithCaret ApplyInputFilter(InputFilter filter, TextWithCaret field);
