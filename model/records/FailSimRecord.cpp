/*
 * Stores the failure simulation's on/off flag and its two from/to ranges as fixed fields of one
 * block, and rebuilds the params object from them; no nested records follow.
 */
#include "model/KRTFailSimParams.h"
#include "model/records/ModelRecords.h"

// Class 3: the failure simulation's switch and its two ranges (seconds).
namespace fail_sim_record {
namespace {

// The flag takes the first four-byte slot and each range bound takes its own four bytes after it.
constexpr uint32_t kActive = 0, kTbfFrom = 4, kTbfTo = 8, kTtrFrom = 12, kTtrTo = 16;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  const auto& params = static_cast<const KRTFailSimParams&>(object);
  block.PutFlag(kActive, params.GetActive());
  block.PutU32(kTbfFrom, uint32_t(params.GetTbfFrom()));
  block.PutU32(kTbfTo, uint32_t(params.GetTbfTo()));
  block.PutU32(kTtrFrom, uint32_t(params.GetTtrFrom()));
  block.PutU32(kTtrTo, uint32_t(params.GetTtrTo()));
  return kKRTStatusSuccess;
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  // Bounds are written as unsigned and read back through GetS32, so a negative bound survives: -1
  // is written as 0xFFFFFFFF and read back as -1.
  return new KRTFailSimParams(block.GetFlag(kActive), block.GetS32(kTbfFrom), block.GetS32(kTbfTo),
                              block.GetS32(kTtrFrom), block.GetS32(kTtrTo));
}

}  // namespace
}  // namespace fail_sim_record

const RecordClass kFailSimRecord = {36, fail_sim_record::Write, fail_sim_record::Read};
