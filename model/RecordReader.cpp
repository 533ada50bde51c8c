/*
 * Moves the caller's own position and remaining counters, which the reader holds by reference, so
 * every nested read through ReadNested advances the same cursor as its parent.
 */
#include "model/RecordReader.h"

#include "model/RecordCodec.h"

RecordBlockView RecordReader::Take(uint32_t length) {
  if (Remaining() < length) return RecordBlockView();
  RecordBlockView view(buffer + position, length);
  position += length;
  remaining -= length;
  return view;
}

void RecordReader::GiveBack(uint32_t length) {
  position -= length;
  remaining += length;
}

void RecordReader::Skip(uint32_t length) {
  if (length > Remaining()) length = Remaining();
  position += length;
  remaining -= length;
}

int32_t RecordReader::PeekClass() const {
  // Gives -1 when there is no room or no mark; otherwise the class byte, 0 to 255.
  if (Remaining() < kRecordHeaderSize || buffer[position] != kRecordMark) return -1;
  return buffer[position + 1];
}

KRTDefClass* RecordReader::ReadNested(int32_t classId) {
  return DeserializeObject(buffer, remaining, position, classId, maxUnits);
}
