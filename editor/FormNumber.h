#pragma once
// A number field of a page as OK reads it: the whole text, digits only, at
// most `max`; an empty field counts as 0. Anything else (a sign, a blank, a
// value too wide for the field) is refused rather than cut to its low bits.
#include <cstdint>
#include <optional>
#include <string>

#include "common/NumberText.h"

inline std::optional<uint64_t> ReadFormNumber(const std::string& text, uint64_t max) {
  if (text.empty()) return uint64_t(0);
  return ParseDecimal(text, max);
}
