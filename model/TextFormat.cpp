/*
 * Prints into strings through a stack buffer, and formats two decimals without regard to the
 * locale.
 */
#include "model/TextFormat.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

std::string StringPrintf(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  // One vsnprintf uses up a va_list, so a copy is kept for the second pass when the text exceeds
  // 255 characters.
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (length < 0) {
    va_end(again);
    return out;
  }
  if (size_t(length) < sizeof small) {
    out.assign(small, size_t(length));
  } else {
    // One extra byte holds vsnprintf's terminator, which is dropped afterwards: 300 characters
    // need 301.
    out.resize(size_t(length) + 1);
    std::vsnprintf(&out[0], out.size(), format, again);
    out.resize(size_t(length));
  }
  va_end(again);
  return out;
}

std::string FormatFixed2(double value) {
  char text[320];  // room for any finite double in fixed notation
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.00");
}
