/*
 * Reads integers, raw bytes, text and second/microsecond pairs from a bounded byte block. Each get
 * goes through At, which is null for a missing block or an outside field, and then yields zero or
 * empty.
 */
#include "model/RecordBlockView.h"

#include <cstring>

#include "model/RecordBytes.h"

const uint8_t* RecordBlockView::At(uint32_t offset, uint32_t width) const {
  // RecordFieldFits compares width with size - offset, so a large offset plus width cannot wrap
  // past the check.
  return data && RecordFieldFits(size, offset, width) ? data + offset : nullptr;
}

uint8_t RecordBlockView::GetU8(uint32_t offset) const {
  const uint8_t* at = At(offset, 1);
  return at ? *at : 0;
}

uint16_t RecordBlockView::GetU16(uint32_t offset) const {
  const uint8_t* at = At(offset, 2);
  return at ? uint16_t(GetBigEndian(at, 2)) : 0;
}

uint16_t RecordBlockView::GetU16LE(uint32_t offset) const {
  const uint8_t* at = At(offset, 2);
  return at ? uint16_t(GetLittleEndian(at, 2)) : 0;
}

uint32_t RecordBlockView::GetU32(uint32_t offset) const {
  const uint8_t* at = At(offset, 4);
  return at ? uint32_t(GetBigEndian(at, 4)) : 0;
}

uint64_t RecordBlockView::GetU64(uint32_t offset) const {
  const uint8_t* at = At(offset, 8);
  return at ? GetBigEndian(at, 8) : 0;
}

void RecordBlockView::GetBytes(uint32_t offset, uint8_t* out, uint32_t length) const {
  if (!out || length == 0) return;
  const uint8_t* at = At(offset, length);
  if (at) {
    std::memcpy(out, at, length);
  } else {
    std::memset(out, 0, length);
  }
}

std::string RecordBlockView::GetText(uint32_t offset, uint32_t width) const {
  const uint8_t* at = At(offset, width);
  if (!at) return std::string();
  const void* zero = std::memchr(at, 0, width);
  // With no zero inside the field, the text fills it: width 8 gives all 8 bytes.
  size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - at) : width;
  return std::string(reinterpret_cast<const char*>(at), length);
}

uint64_t RecordBlockView::GetMicroseconds(uint32_t offset) const {
  // Each half is bounded on its own, so a block holding only the seconds gives them with 0
  // microseconds.
  return uint64_t(GetU32(offset)) * 1000000 + GetU32(offset + 4);
}
