#include "model/HoldMember.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/records/ModelRecords.h"

// Class 8: unicast settings; then the primary and the alternate master
// address and each entry of the master list. A list entry is written as the
// record of its own class: a plain address (class 0) or a controlled master
// with its group ID (class 14); either is accepted when read.
namespace ptp_unicast_record {
namespace {

constexpr uint32_t kTransmissionDuration = 0, kUseLoadBalancing = 4, kAvoidMasterHopping = 5,
                   kRecommendationValidity = 6, kMaxRecommendedMasters = 7, kMaxUtilization = 8, kGroupIds = 9,
                   kGroupIdCount = 16, kMasterCount = 20, kMaxRequestsPerSecond = 24;
constexpr uint32_t kMaxGroupIds = uint32_t(kKRTPTPMaxGroupIds);
static_assert(kGroupIds + kMaxGroupIds <= kGroupIdCount, "the group IDs end before their count");

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& params = static_cast<const KRTPTPUnicastParams&>(object);
  KRTPTPUnicastValues v = params.GetValues();
  block.PutU32(kTransmissionDuration, uint32_t(v.transmissionDuration));
  block.PutFlag(kUseLoadBalancing, v.useLoadBalancing);
  block.PutFlag(kAvoidMasterHopping, v.avoidMasterHopping);
  block.PutU8(kRecommendationValidity, v.recommendationValidity);
  block.PutU8(kMaxRecommendedMasters, v.maxRecommendedMasters);
  block.PutU8(kMaxUtilization, v.maxUtilization);
  std::vector<uint8_t> groupIds = params.GetGroupIds();
  uint32_t groupIdCount = groupIds.size() < kMaxGroupIds ? uint32_t(groupIds.size()) : kMaxGroupIds;
  block.PutBytes(kGroupIds, groupIds.data(), groupIdCount);
  block.PutU32(kGroupIdCount, groupIdCount);
  block.PutU32(kMaxRequestsPerSecond, uint32_t(v.maxRequestsPerSecond));

  auto primary = HoldMember(params, &KRTPTPUnicastParams::GetPrimaryMasterAddress);
  auto alternate = HoldMember(params, &KRTPTPUnicastParams::GetAlternateMasterAddress);
  auto masters = HoldList(params, &KRTPTPUnicastParams::GetMasterAddressCount, &KRTPTPUnicastParams::GetMasterAddress);
  block.PutU32(kMasterCount, uint32_t(masters.size()));
  if (KRTStatus status = out.WriteNested(primary)) return status;
  if (KRTStatus status = out.WriteNested(alternate)) return status;
  for (const auto& master : masters) {
    if (KRTStatus status = out.WriteNested(master)) return status;
  }
  return kKRTStatusSuccess;
}

// One master list entry of either class, or null when neither is there.
KRTDefClass* ReadMaster(RecordReader& in) {
  int32_t classId = in.PeekClass() == kKRTClassPTPUnicastControlledMaster ? kKRTClassPTPUnicastControlledMaster
                                                                            : kKRTClassNetAddr;
  return in.ReadNested(classId);
}

// Missing master addresses become 0.0.0.0. The list is read with as many
// attempts as its count, stopping at the first that finds no entry (trying on
// would give nothing more: a failed attempt consumes nothing).
KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto primary = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  auto alternate = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  KRTPTPUnicastValues v;
  v.transmissionDuration = block.GetS32(kTransmissionDuration);
  v.useLoadBalancing = block.GetFlag(kUseLoadBalancing);
  v.avoidMasterHopping = block.GetFlag(kAvoidMasterHopping);
  v.recommendationValidity = block.GetU8(kRecommendationValidity);
  v.maxRecommendedMasters = block.GetU8(kMaxRecommendedMasters);
  v.maxUtilization = block.GetU8(kMaxUtilization);
  v.maxRequestsPerSecond = block.GetS32(kMaxRequestsPerSecond);
  auto* params = new KRTPTPUnicastParams(v, primary.get(), alternate.get());

  uint32_t groupIdCount = block.GetU32(kGroupIdCount);
  for (uint32_t i = 0; i < groupIdCount && i < kMaxGroupIds; ++i) params->AddGroupId(block.GetU8(kGroupIds + i));

  uint32_t masterCount = block.GetU32(kMasterCount);
  for (uint32_t i = 0; i < masterCount; ++i) {
    KRTDefClass* master = ReadMaster(in);
    if (!master) break;
    if (master->GetClassId() == kKRTClassNetAddr) {
      params->AddMasterAddress(static_cast<KRTNetAddr*>(master));
    } else {
      params->AddMasterAddress(static_cast<KRTPTPUnicastControlledMaster*>(master));
    }
  }
  return params;
}

}  // namespace
}  // namespace ptp_unicast_record

const RecordClass kPTPUnicastRecord = {44, ptp_unicast_record::Write, ptp_unicast_record::Read};
