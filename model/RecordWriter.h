#pragma once
#include <cstdint>

#include "model/KRTDefClass.h"
#include "model/KRTRef.h"
#include "model/KRTStatus.h"
#include "model/RecordBlock.h"

// The writer's cursor over the caller's buffer: every byte goes through
// Reserve, which holds it below the limit (the buffer's size, at most 65,536).
class RecordWriter {
 public:
  RecordWriter(uint8_t* buffer, uint32_t limit, uint32_t& position)
      : buffer(buffer), limit(limit), position(position) {}

  bool Fits(uint32_t length) const { return uint64_t(position) + length <= limit; }
  // `length` zeroed bytes at the position, which moves past them; a false
  // block, with nothing written, when they would pass the limit.
  RecordBlock Reserve(uint32_t length);
  // The nested record of an object we hold a reference to (null writes nothing).
  KRTStatus WriteNested(const KRTDefClass* object);
  template <typename T>
  KRTStatus WriteNested(const KRTRef<T>& object) {
    return WriteNested(static_cast<const KRTDefClass*>(object.get()));
  }

 private:
  uint8_t* buffer;
  uint32_t limit;
  uint32_t& position;
};
