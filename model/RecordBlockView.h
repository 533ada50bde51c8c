#pragma once
#include <cstdint>
#include <string>

// Read access to a block of a record being read. Every get is bounded by the
// block: a field outside it reads as zero.
class RecordBlockView {
 public:
  RecordBlockView() = default;
  RecordBlockView(const uint8_t* data, uint32_t size) : data(data), size(size) {}

  // False when the bytes were not there.
  explicit operator bool() const { return data != nullptr; }
  uint32_t Size() const { return size; }

  uint8_t GetU8(uint32_t offset) const;
  int8_t GetS8(uint32_t offset) const { return int8_t(GetU8(offset)); }
  bool GetFlag(uint32_t offset) const { return GetU8(offset) != 0; }
  uint16_t GetU16(uint32_t offset) const;
  uint16_t GetU16LE(uint32_t offset) const;
  uint32_t GetU32(uint32_t offset) const;
  int32_t GetS32(uint32_t offset) const { return int32_t(GetU32(offset)); }
  uint64_t GetU64(uint32_t offset) const;
  // Copies `length` bytes, or zeros when they are not in the block.
  void GetBytes(uint32_t offset, uint8_t* out, uint32_t length) const;
  // The bytes up to the first zero or the end of the field.
  std::string GetText(uint32_t offset, uint32_t width) const;
  // Seconds then microseconds, as one count of microseconds.
  uint64_t GetMicroseconds(uint32_t offset) const;

 private:
  const uint8_t* At(uint32_t offset, uint32_t width) const;

  const uint8_t* data = nullptr;
  uint32_t size = 0;
};
