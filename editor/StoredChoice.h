#pragma once
#include <cstdint>
#include <string>

#include "editor/FormChoice.h"

// A stored value as the item of a choice of `itemCount` items; -1 (no
// selection) when it lies outside, negative values included.
inline int StoredChoiceItem(int64_t value, int itemCount) { return value >= 0 && value < itemCount ? int(value) : -1; }

// The same with the value's text, which OK names when it refuses a choice
// that could not show the value.
inline FormChoice StoredChoice(int64_t value, int itemCount) {
  return {StoredChoiceItem(value, itemCount), std::to_string(value)};
}
