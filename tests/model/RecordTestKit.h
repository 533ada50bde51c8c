#pragma once
// Small helpers shared by the record tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/KRTRef.h"
#include "model/RecordCodec.h"

// The record of one object, written into a 65,536-byte buffer.
inline std::vector<uint8_t> Encode(const KRTDefClass* object, KRTStatus expected = kKRTStatusSuccess) {
  std::vector<uint8_t> buffer(kRecordLimit);
  uint32_t position = 0;
  EXPECT_EQ(SerializeObject(buffer.data(), uint32_t(buffer.size()), position, object), expected);
  buffer.resize(position);
  return buffer;
}

// Reads one record from exactly the given bytes (so AddressSanitizer sees any
// read past them) and expects it to consume `consumed` bytes.
template <typename T>
KRTRef<T> Decode(const std::vector<uint8_t>& bytes, int32_t classId, size_t consumed) {
  std::vector<uint8_t> exact(bytes);
  uint32_t remaining = uint32_t(exact.size()), position = 0;
  auto object = DeserializeAs<T>(exact.data(), remaining, position, classId);
  EXPECT_EQ(position, consumed);
  EXPECT_EQ(position + remaining, exact.size());
  return object;
}

template <typename T>
KRTRef<T> Decode(const std::vector<uint8_t>& bytes, int32_t classId) {
  return Decode<T>(bytes, classId, bytes.size());
}
