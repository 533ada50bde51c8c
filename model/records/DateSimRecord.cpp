#include "model/KRTDateSimParams.h"
#include "model/records/ModelRecords.h"

// Class 4: the date simulation. The record carries the pending leap second;
// read back it is both the configured and the pending one. The leap instant
// and the running offset stay as the constructor makes them.
namespace date_sim_record {
namespace {

constexpr uint32_t kActive = 0, kLeapSecond = 1, kSimulatedDateTime = 4;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  const auto& params = static_cast<const KRTDateSimParams&>(object);
  block.PutFlag(kActive, params.GetActive());
  block.PutU8(kLeapSecond, uint8_t(params.GetPendingLeapSecond()));
  block.PutU32(kSimulatedDateTime, uint32_t(params.GetSimulatedDateTime()));
  return kKRTStatusSuccess;
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  return new KRTDateSimParams(block.GetFlag(kActive), block.GetU8(kLeapSecond), block.GetU32(kSimulatedDateTime));
}

}  // namespace
}  // namespace date_sim_record

const RecordClass kDateSimRecord = {24, date_sim_record::Write, date_sim_record::Read};
