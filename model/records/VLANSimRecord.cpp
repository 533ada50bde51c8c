/*
 * Maps VLAN simulation settings to and from the fixed block: the active flag at 0, a 16-bit VLAN
 * ID at 2, then priority, drop eligibility and strict checking one byte each; no nested records
 * are written or read.
 */
#include "model/KRTVLANSimParams.h"
#include "model/records/ModelRecords.h"

// Class 5: VLAN tagging.
namespace vlan_sim_record {
namespace {

constexpr uint32_t kActive = 0, kVlanId = 2, kPriority = 4, kDropEligible = 5, kStrict = 6;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  const auto& params = static_cast<const KRTVLANSimParams&>(object);
  block.PutFlag(kActive, params.GetActive());
  block.PutU16(kVlanId, params.GetVlanId());
  // The priority keeps only its low byte on write and comes back unsigned.
  block.PutU8(kPriority, uint8_t(params.GetPriority()));
  block.PutFlag(kDropEligible, params.GetDropEligible());
  block.PutFlag(kStrict, params.GetCheckVlanIdsStrictly());
  return kKRTStatusSuccess;
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  return new KRTVLANSimParams(block.GetFlag(kActive), block.GetU16(kVlanId), block.GetU8(kPriority),
                              block.GetFlag(kDropEligible), block.GetFlag(kStrict));
}

}  // namespace
}  // namespace vlan_sim_record

const RecordClass kVLANSimRecord = {24, vlan_sim_record::Write, vlan_sim_record::Read};
