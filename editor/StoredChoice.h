#pragma once
#include <cstdint>

// A stored value as the item of a choice of `itemCount` items; -1 (no
// selection) when it lies outside, negative values included.
inline int StoredChoiceItem(int64_t value, int itemCount) { return value >= 0 && value < itemCount ? int(value) : -1; }
