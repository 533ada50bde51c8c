/*
 * Writes and reads object records through the class registry: the header's mark and class byte,
 * then the class's fixed block, then the class's own writer or reader for what follows. Nested
 * records come back here through the writer's WriteNested and the reader's ReadNested, so one
 * buffer, one position and one limit are shared across the whole tree.
 */
#include "model/RecordCodec.h"

#include "model/RecordClass.h"

namespace {

// The one recognition of a record: the mark, then the class asked for. The
// two bytes after them are not looked at.
bool IsRecordOf(const RecordBlockView& header, int32_t classId) {
  return header.GetU8(0) == kRecordMark && classId >= 0 && header.GetU8(1) == classId;
}

}  // namespace

KRTStatus SerializeObject(uint8_t* buffer, uint32_t size, uint32_t& position, const KRTDefClass* object) {
  if (!object) return kKRTStatusSuccess;
  // The cap goes into the writer, and nested writes reuse the writer's limit, so the 65,536 bound
  // holds at every level.
  RecordWriter out(buffer, size < kRecordLimit ? size : kRecordLimit, position);
  RecordBlock header = out.Reserve(kRecordHeaderSize);
  if (!header) return kKRTStatusNoBufferSpace;
  header.PutU8(0, kRecordMark);
  header.PutU8(1, uint8_t(object->GetClassId()));
  const RecordClass* recordClass = FindRecordClass(object->GetClassId());
  if (!recordClass) return kKRTStatusInvalid;
  RecordBlock block = out.Reserve(recordClass->blockSize);
  if (!block) return kKRTStatusNoBufferSpace;
  return recordClass->write(*object, block, out);
}

KRTDefClass* DeserializeObject(const uint8_t* buffer, uint32_t& remaining, uint32_t& position,
                               int32_t expectedClassId, uint32_t maxUnits) {
  RecordReader in(buffer, remaining, position, maxUnits);
  RecordBlockView header = in.Take(kRecordHeaderSize);
  if (!header) return nullptr;
  if (!IsRecordOf(header, expectedClassId)) {
    // The header take is undone, so a caller that tries another class next, as ReadNested callers
    // may, finds the record untouched.
    in.GiveBack(kRecordHeaderSize);
    return nullptr;
  }
  const RecordClass* recordClass = FindRecordClass(expectedClassId);
  if (!recordClass) return nullptr;
  RecordBlockView block = in.Take(recordClass->blockSize);
  if (!block) return nullptr;
  KRTDefClass* object = recordClass->read(block, in);
  // The check is made after reading, so the whole record is already consumed when the object is
  // refused.
  if (object && object->GetClassId() != expectedClassId) {  // a reader of the wrong class
    object->Release();
    return nullptr;
  }
  return object;
}

RecordBlockView PeekRecordBlock(const uint8_t* buffer, uint32_t remaining, uint32_t position, int32_t classId) {
  RecordReader in(buffer, remaining, position);  // our own copies: the caller's cursor stays
  RecordBlockView header = in.Take(kRecordHeaderSize);
  const RecordClass* recordClass = FindRecordClass(classId);
  if (!header || !IsRecordOf(header, classId) || !recordClass) return RecordBlockView();
  return in.Take(recordClass->blockSize);
}
