#pragma once
#include <cstdint>

#include "model/BigEndian.h"

// Integer packing for record blocks, and the one bounds check every field
// access goes through.

inline bool RecordFieldFits(uint32_t size, uint32_t offset, uint32_t width) {
  return offset <= size && width <= size - offset;
}

inline void PutLittleEndian(uint8_t* out, uint64_t value, int width) {
  for (int i = 0; i < width; ++i, value >>= 8) out[i] = uint8_t(value);
}

inline uint64_t GetLittleEndian(const uint8_t* in, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}
