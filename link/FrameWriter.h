#pragma once
#include <cstdint>

#include "model/KRTDefClass.h"
#include "model/RecordBlock.h"
#include "model/RecordWriter.h"

// Appends a frame's payload behind its header, never past the largest frame
// the length field can describe. A step that does not fit spoils the frame,
// which then finishes as 0 bytes: a frame is sent whole or not at all.
class FrameWriter {
 public:
  explicit FrameWriter(uint8_t* buffer);

  // `length` zeroed bytes to fill; a false block when they do not fit.
  RecordBlock Reserve(uint32_t length);
  void PutU32(uint32_t value);
  // The object's record; null writes nothing.
  void Record(const KRTDefClass* object);
  void Spoil() { ok = false; }
  // Every step so far fitted: Finish will give the frame.
  bool Whole() const { return ok && buffer; }
  // Writes the header and gives the frame's length, 0 when spoiled.
  uint32_t Finish(uint16_t type);

 private:
  uint8_t* buffer;
  uint32_t position;
  RecordWriter out;
  bool ok = true;
};
