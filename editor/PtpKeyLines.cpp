/*
 * Lays the 64 key digits out in lines for the Security page's key fields and takes the breaks out
 * again. KeyDigitsPerLine picks the line length from the field's pixel width; KeyLines and
 * LayOutKeyLines put a break after every that many digits, the latter moving caret and selection
 * with them, and KeyOfLines removes both line feeds and carriage returns.
 */
#include "editor/PtpKeyLines.h"

#include <algorithm>

namespace {

constexpr size_t kKeyDigits = 64;
// What the field's frame and text margins take of its width.
constexpr int kFieldMargins = 12;

// Where the digit position lands once the line breaks are in.
long ShownPosition(long digits, size_t perLine) { return digits > 0 ? digits + (digits - 1) / long(perLine) : 0; }

}  // namespace

// Example: a 300-pixel field with 10-pixel digits fits 28 per line; 64 digits then need 3 lines,
// filled as 22, 22 and 20. A field no wider than its margins still gets one digit per line.
size_t KeyDigitsPerLine(int fieldWidth, int digitWidth) {
  const size_t fit = size_t(std::max(1, (fieldWidth - kFieldMargins) / std::max(1, digitWidth)));
  const size_t lines = (kKeyDigits + fit - 1) / fit;
  return (kKeyDigits + lines - 1) / lines;
}

std::string KeyLines(const std::string& key, size_t perLine) {
  std::string shown;
  for (size_t i = 0; i < key.size(); ++i) {
    if (i > 0 && i % perLine == 0) shown += '\n';
    shown += key[i];
  }
  return shown;
}

std::string KeyOfLines(const std::string& shown) {
  std::string key;
  for (char c : shown)
    if (c != '\n' && c != '\r') key += c;
  return key;
}

TextWithCaret LayOutKeyLines(TextWithCaret field, size_t perLine) {
  std::wstring shown;
  for (size_t i = 0; i < field.text.size(); ++i) {
    if (i > 0 && i % perLine == 0) shown += L'\n';
    shown += field.text[i];
  }
  field.text = shown;
  // With 32 per line, digit position 32 maps to 32, the end of the first line, and 33 maps to 34,
  // past the break.
  field.insertion = ShownPosition(field.insertion, perLine);
  field.from = ShownPosition(field.from, perLine);
  field.to = ShownPosition(field.to, perLine);
  return field;
}
