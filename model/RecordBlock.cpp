#include "model/RecordBlock.h"

#include <cassert>
#include <cstring>

#include "model/RecordBytes.h"

namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Length of the UTF-8 sequence a lead byte starts, 0 for any other byte.
uint32_t LeadByteLength(uint8_t byte) {
  if ((byte & 0xE0) == 0xC0) return 2;
  if ((byte & 0xF0) == 0xE0) return 3;
  if ((byte & 0xF8) == 0xF0) return 4;
  return 0;
}

// How many bytes of `text` go into a field of `width`: all that fit, less a
// UTF-8 character that the cut would split. Bytes that are not UTF-8 are cut
// where they fall.
uint32_t TextCut(const std::string& text, uint32_t width) {
  if (text.size() <= width) return uint32_t(text.size());
  if (!IsContinuation(uint8_t(text[width]))) return width;
  uint32_t lead = width;
  while (lead > 0 && width - lead < 3 && IsContinuation(uint8_t(text[lead - 1]))) --lead;
  if (lead == 0) return width;
  --lead;  // the byte before the continuation bytes
  return LeadByteLength(uint8_t(text[lead])) > width - lead ? lead : width;
}

}  // namespace

uint8_t* RecordBlock::At(uint32_t offset, uint32_t width) {
  bool fits = data && RecordFieldFits(size, offset, width);
  assert(fits && "field outside its record block");
  return fits ? data + offset : nullptr;
}

void RecordBlock::PutU8(uint32_t offset, uint8_t value) {
  if (uint8_t* at = At(offset, 1)) *at = value;
}

void RecordBlock::PutU16(uint32_t offset, uint16_t value) {
  if (uint8_t* at = At(offset, 2)) PutBigEndian(at, value, 2);
}

void RecordBlock::PutU16LE(uint32_t offset, uint16_t value) {
  if (uint8_t* at = At(offset, 2)) PutLittleEndian(at, value, 2);
}

void RecordBlock::PutU32(uint32_t offset, uint32_t value) {
  if (uint8_t* at = At(offset, 4)) PutBigEndian(at, value, 4);
}

void RecordBlock::PutU64(uint32_t offset, uint64_t value) {
  if (uint8_t* at = At(offset, 8)) PutBigEndian(at, value, 8);
}

void RecordBlock::PutBytes(uint32_t offset, const uint8_t* bytes, uint32_t length) {
  if (length == 0 || !bytes) return;
  if (uint8_t* at = At(offset, length)) std::memcpy(at, bytes, length);
}

void RecordBlock::PutText(uint32_t offset, uint32_t width, const std::string& text) {
  uint8_t* at = At(offset, width);
  if (!at) return;
  uint32_t length = TextCut(text, width);
  std::memcpy(at, text.data(), length);
  std::memset(at + length, 0, width - length);
}

void RecordBlock::PutMicroseconds(uint32_t offset, uint64_t micros) {
  PutU32(offset, uint32_t(micros / 1000000));
  PutU32(offset + 4, uint32_t(micros % 1000000));
}
