/*
 * Orders and suffix-matches byte strings without regard to case, folding only ASCII letters.
 */
#include "model/CompareNoCase.h"

#include <algorithm>
#include <cstdint>

namespace {

// Non-letters pass through uint8_t, so bytes above 127 count as 128 to 255 and sort after all of
// ASCII.
int LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : uint8_t(c); }

}  // namespace

int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = LowerAscii(a[i]), cb = LowerAscii(b[i]);
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && CompareNoCase(text.substr(text.size() - ending.size()), ending) == 0;
}
