#pragma once
#include <cstdint>

#include "model/KRTDefClass.h"
#include "model/KRTRef.h"
#include "model/KRTStatus.h"
#include "model/RecordBlockView.h"
#include "model/RecordReader.h"

// The object record: the one binary form of a model object, on the wire and
// in files. Header {0x7F, class id, 0, 0}, the class's fixed block, then its
// nested records. Records carry no length: a reader finds the end of one only
// by reading it whole.

constexpr uint8_t kRecordMark = 0x7F;
constexpr uint32_t kRecordHeaderSize = 4;
// No byte is ever written at or beyond this offset of a buffer.
constexpr uint32_t kRecordLimit = 65536;

// Appends the record of `object` (and everything nested in it) at `position`
// of a buffer of `size` bytes, moving `position` behind the last byte
// written. Nothing is written at or beyond min(size, 65,536).
// Statuses: success (also for a null object), kKRTStatusInvalid when the
// class has no record (its 4 header bytes stay written), kKRTStatusNoBufferSpace
// when the record would pass the limit (what was written stays). A caller that
// must not keep a partial record puts its position back.
// The caller keeps `object` alive for the call; nested objects are held by
// the writer while it writes them.
KRTStatus SerializeObject(uint8_t* buffer, uint32_t size, uint32_t& position, const KRTDefClass* object);

// Reads one record of class `expectedClassId` at `position`, of which
// `remaining` bytes are there, and returns a new object (one reference, the
// caller's) or null. Consumption on failure: nothing when fewer than 4 bytes
// remain or the header is another class's; the 4 header bytes when the class
// has no record or its block is cut short; what was read up to a missing
// required nested record. Never reads past the `remaining` bytes. A
// unit-group record whose unit count passes `maxUnits` gives null, with the
// whole record consumed and no unit built.
KRTDefClass* DeserializeObject(const uint8_t* buffer, uint32_t& remaining, uint32_t& position,
                               int32_t expectedClassId, uint32_t maxUnits = kNoUnitLimit);

// The same, typed: T must be the class of `expectedClassId`.
template <typename T>
KRTRef<T> DeserializeAs(const uint8_t* buffer, uint32_t& remaining, uint32_t& position, int32_t expectedClassId,
                        uint32_t maxUnits = kNoUnitLimit) {
  return KRTRef<T>::Adopt(
      static_cast<T*>(DeserializeObject(buffer, remaining, position, expectedClassId, maxUnits)));
}

// The fixed block of the record of `classId` at `position`, recognised as
// DeserializeObject recognises a record, or a false view when no such record
// starts there or its block is cut short. Consumes nothing: for the callers
// that weigh a record before they let it be read.
RecordBlockView PeekRecordBlock(const uint8_t* buffer, uint32_t remaining, uint32_t position, int32_t classId);
