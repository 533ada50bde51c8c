#pragma once
#include <cstdint>

#include "model/KRTDefClass.h"
#include "model/KRTRef.h"
#include "model/RecordBlockView.h"

// No bound on unit counts besides the model's own (kMaxUnitsPerGroup).
constexpr uint32_t kNoUnitLimit = UINT32_MAX;

// The reader's cursor over the caller's bytes: position and remaining count
// move together, and nothing is read past the remaining bytes. A unit-group
// record read through it whose unit count passes `maxUnits` is refused
// before a unit is built (the record consumed), as are its nested readers'.
class RecordReader {
 public:
  RecordReader(const uint8_t* buffer, uint32_t& remaining, uint32_t& position, uint32_t maxUnits = kNoUnitLimit)
      : buffer(buffer), remaining(remaining), position(position), maxUnits(maxUnits) {}

  uint32_t Remaining() const { return buffer ? remaining : 0; }
  uint32_t MaxUnits() const { return maxUnits; }
  // Consumes `length` bytes when that many remain; otherwise a false view and
  // nothing consumed.
  RecordBlockView Take(uint32_t length);
  void GiveBack(uint32_t length);
  // Passes over up to `length` bytes, never beyond the data.
  void Skip(uint32_t length);
  // The class byte of the record header at the position, or -1 when no
  // record mark is there.
  int32_t PeekClass() const;
  // A nested record of the class, or null with nothing consumed when another
  // class or too few bytes are there (a block cut short consumes its header).
  KRTDefClass* ReadNested(int32_t classId);
  template <typename T>
  KRTRef<T> Read(int32_t classId) {
    return KRTRef<T>::Adopt(static_cast<T*>(ReadNested(classId)));
  }

 private:
  const uint8_t* buffer;
  uint32_t& remaining;
  uint32_t& position;
  const uint32_t maxUnits;
};
