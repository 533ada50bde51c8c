/*
 * Hands out zeroed blocks from the caller's buffer and sends nested objects back to
 * SerializeObject with the same limit and the shared position.
 */
#include "model/RecordWriter.h"

#include <cstring>

#include "model/RecordCodec.h"

RecordBlock RecordWriter::Reserve(uint32_t length) {
  if (!buffer || !Fits(length)) return RecordBlock();
  uint8_t* at = buffer + position;
  std::memset(at, 0, length);
  position += length;
  return RecordBlock(at, length);
}

KRTStatus RecordWriter::WriteNested(const KRTDefClass* object) {
  return SerializeObject(buffer, limit, position, object);
}
