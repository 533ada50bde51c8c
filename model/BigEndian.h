#pragma once
#include <cstdint>

// Unsigned integers of `width` bytes (1 to 8) in network byte order: record
// fields, frame headers, address bytes and clock identities.

inline void PutBigEndian(uint8_t* out, uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i, value >>= 8) out[i] = uint8_t(value);
}

inline uint64_t GetBigEndian(const uint8_t* in, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | in[i];
  return value;
}
