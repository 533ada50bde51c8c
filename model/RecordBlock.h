#pragma once
#include <cstdint>
#include <string>

// A zeroed, fixed-size block of a record being written. Fields are put at
// offsets from the block's start; integers are big-endian unless named LE.
// A field that would not fit the block is a programming error: it is dropped
// (and asserts in debug builds) rather than written past the block.
class RecordBlock {
 public:
  RecordBlock() = default;
  RecordBlock(uint8_t* data, uint32_t size) : data(data), size(size) {}

  // False for the block of a reservation that did not fit.
  explicit operator bool() const { return data != nullptr; }
  uint32_t Size() const { return size; }

  void PutU8(uint32_t offset, uint8_t value);
  void PutFlag(uint32_t offset, bool value) { PutU8(offset, value ? 1 : 0); }
  void PutU16(uint32_t offset, uint16_t value);
  void PutU16LE(uint32_t offset, uint16_t value);
  void PutU32(uint32_t offset, uint32_t value);
  void PutU64(uint32_t offset, uint64_t value);
  void PutBytes(uint32_t offset, const uint8_t* bytes, uint32_t length);
  // The text's bytes, cut to the field at a UTF-8 character boundary; a text
  // as long as the field has no terminating zero.
  void PutText(uint32_t offset, uint32_t width, const std::string& text);
  // A time in microseconds as whole seconds (low 32 bits) and the rest.
  void PutMicroseconds(uint32_t offset, uint64_t micros);

 private:
  uint8_t* At(uint32_t offset, uint32_t width);

  uint8_t* data = nullptr;
  uint32_t size = 0;
};
