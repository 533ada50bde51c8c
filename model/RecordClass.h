#pragma once
#include <cstdint>

#include "model/KRTClassId.h"
#include "model/KRTDefClass.h"
#include "model/KRTStatus.h"
#include "model/RecordBlock.h"
#include "model/RecordBlockView.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

// How one class travels as a record: the size of its fixed block, a writer
// that fills the (zeroed) block and writes any appendix and nested records,
// and a reader that builds a new object from the block and what follows.
struct RecordClass {
  uint32_t blockSize;
  KRTStatus (*write)(const KRTDefClass& object, RecordBlock block, RecordWriter& out);
  KRTDefClass* (*read)(const RecordBlockView& block, RecordReader& in);
};

// The model's classes are known from the start; the link adds its own (the
// connection record) at start-up, so that the model needs no link header.
// Ids outside 0 to 255 cannot be tagged in a record and are refused.
bool RegisterRecordClass(int32_t classId, const RecordClass* recordClass);
// Null for a class without a record.
const RecordClass* FindRecordClass(int32_t classId);
