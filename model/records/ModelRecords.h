#pragma once
#include <cstddef>
#include <cstdint>

#include "model/RecordClass.h"

// The record blocks of the model's classes, one file each.
extern const RecordClass kNetAddrRecord;
extern const RecordClass kNetIfRecord;
extern const RecordClass kFailSimRecord;
extern const RecordClass kDateSimRecord;
extern const RecordClass kVLANSimRecord;
extern const RecordClass kNTPParamsRecord;
extern const RecordClass kPTPParamsRecord;
extern const RecordClass kPTPUnicastRecord;
extern const RecordClass kPTPProfileRecord;
extern const RecordClass kStatsRecord;
extern const RecordClass kNTPServerRecord;
extern const RecordClass kPTPUnicastSlaveRecord;
extern const RecordClass kPTPMasterRecord;
extern const RecordClass kPTPControlledMasterRecord;
extern const RecordClass kDaemonRecord;
extern const RecordClass kUnitGroupRecord;
extern const RecordClass kRemoteUserRecord;

struct ModelRecord {
  int32_t classId;
  const RecordClass* recordClass;
};

// Every model class that travels as a record, for the codec's registry.
extern const ModelRecord kModelRecords[];
extern const size_t kModelRecordCount;
