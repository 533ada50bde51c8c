#pragma once
#include <cstddef>
#include <cstdint>

#include "model/RecordClass.h"

// The record blocks of the model's classes, one file each.
extern const RecordClass kNetAddrRecord;
extern const RecordClass kNetIfRecord;

struct ModelRecord {
  int32_t classId;
  const RecordClass* recordClass;
};

// Every model class that travels as a record, for the codec's registry.
extern const ModelRecord kModelRecords[];
extern const size_t kModelRecordCount;
