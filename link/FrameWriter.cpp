/*
 * Appends payload through a RecordWriter that starts just past the header and stops at the largest
 * frame; any step that does not fit clears `ok` for good.
 */
#include "link/FrameWriter.h"

#include "link/FrameHeader.h"
#include "model/RecordCodec.h"

FrameWriter::FrameWriter(uint8_t* buffer)
    : buffer(buffer), position(kKRTFrameHeaderSize), out(buffer, uint32_t(kKRTMaxFrameSize), position) {}

RecordBlock FrameWriter::Reserve(uint32_t length) {
  RecordBlock block = out.Reserve(length);
  if (!block) ok = false;
  return block;
}

void FrameWriter::PutU32(uint32_t value) {
  if (RecordBlock block = Reserve(4)) block.PutU32(0, value);
}

void FrameWriter::Record(const KRTDefClass* object) {
  if (out.WriteNested(object) != kKRTStatusSuccess) ok = false;
}

uint32_t FrameWriter::Finish(uint16_t type) {
  if (!Whole()) return 0;
  // The header goes last, once `position` holds the total length with the header; the writer's
  // limit keeps it within 16 bits.
  WriteFrameHeader(buffer, type, uint16_t(position));
  return position;
}
