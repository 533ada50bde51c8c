#include "model/records/UnitGroupRecord.h"

#include "model/HoldMember.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "model/RecordCodec.h"
#include "model/records/ModelRecords.h"

// Class 20: the group's settings and unit count. Nested: unit 0's MAC and IP
// address, the gateway, the active simulation options, then the parameters of
// the group's kind. The units themselves are not carried: the reader's group
// builds them at consecutive addresses from unit 0's.
namespace unit_group_record {
namespace {

constexpr uint32_t kId = 0, kOwner = 4, kOwnerWidth = 16, kInterfaceIndex = 20, kKind = 24, kRunning = 25,
                   kName = 28, kNameWidth = kUnitGroupNameBytes, kNetworkProtocol = 60, kPrefixLength = 61,
                   kMacCachePerGroup = 62, kTtl = 63, kMacCacheTimeout = 64, kDscpClass = 68, kDscp = 69,
                   kRequestTimeout = 70, kUnitCount = 72;

// A simulation option is carried only while it is active.
template <typename T>
KRTRef<T> IfActive(const KRTUnitGroup& group, T* (KRTUnitGroup::*get)() const) {
  auto held = HoldMember(group, get);
  return held && held->GetActive() ? held : KRTRef<T>();
}

KRTStatus WriteKindParams(const KRTUnitGroup& group, RecordWriter& out) {
  switch (group.GetKind()) {
    case kKRTKindNTP:
      return out.WriteNested(HoldMember(group, &KRTUnitGroup::GetNTPParams));
    case kKRTKindPTP: {
      auto ptp = HoldMember(group, &KRTUnitGroup::GetPTPParams);
      if (KRTStatus status = out.WriteNested(ptp)) return status;
      if (ptp->GetTransmissionType() == 0) {  // unicast
        auto unicast = HoldMember(group, &KRTUnitGroup::GetPTPUnicastParams);
        if (KRTStatus status = out.WriteNested(unicast)) return status;
      }
      if (ptp->GetProfile() == 0) return kKRTStatusSuccess;
      return out.WriteNested(HoldMember(group, &KRTUnitGroup::GetPTPProfileParams));
    }
    default:
      return kKRTStatusSuccess;  // another kind carries no parameters
  }
}

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& group = static_cast<const KRTUnitGroup&>(object);
  // Unit 0's addresses, with the count they belong to, from one moment.
  KRTRef<KRTUnit> first;
  uint32_t unitCount;
  {
    KRTLock hold(&group);
    unitCount = group.GetUnitCount();
    first = KRTRef<KRTUnit>::Share(group.GetUnit(0));
  }
  // A group without units has no unit 0 whose addresses the record needs.
  if (!first) return kKRTStatusInvalid;
  block.PutU32(kId, group.GetId());
  block.PutText(kOwner, kOwnerWidth, group.GetOwner());
  block.PutU32(kInterfaceIndex, group.GetInterfaceIndex());
  block.PutU8(kKind, uint8_t(group.GetKind()));
  block.PutFlag(kRunning, group.IsRunning());
  block.PutText(kName, kNameWidth, group.GetName());
  block.PutU8(kNetworkProtocol, uint8_t(group.GetNetworkProtocol()));
  block.PutU8(kPrefixLength, group.GetPrefixLength());
  block.PutFlag(kMacCachePerGroup, group.GetMacCachePerGroup() != 0);
  block.PutU8(kTtl, group.GetTTL());
  block.PutU32(kMacCacheTimeout, group.GetMacCacheTimeout());
  block.PutU8(kDscpClass, uint8_t(group.GetDSCPClass()));
  block.PutU8(kDscp, group.GetDSCP());
  block.PutU16(kRequestTimeout, group.GetRequestTimeout());
  block.PutU32(kUnitCount, unitCount);

  if (KRTStatus status = out.WriteNested(first->GetMacAddress())) return status;
  if (KRTStatus status = out.WriteNested(first->GetIPAddress())) return status;
  if (KRTStatus status = out.WriteNested(HoldMember(group, &KRTUnitGroup::GetGateway)))
    return status;
  if (KRTStatus status = out.WriteNested(IfActive(group, &KRTUnitGroup::GetDateSimParams))) return status;
  if (KRTStatus status = out.WriteNested(IfActive(group, &KRTUnitGroup::GetFailSimParams))) return status;
  if (KRTStatus status = out.WriteNested(IfActive(group, &KRTUnitGroup::GetVLANSimParams))) return status;
  return WriteKindParams(group, out);
}

KRTUnitGroupSettings ReadSettings(const RecordBlockView& block) {
  KRTUnitGroupSettings settings;
  settings.id = block.GetU32(kId);
  settings.owner = block.GetText(kOwner, kOwnerWidth);
  settings.interfaceIndex = block.GetU32(kInterfaceIndex);
  settings.kind = int32_t(block.GetU8(kKind));
  settings.name = block.GetText(kName, kNameWidth);
  settings.networkProtocol = int32_t(block.GetU8(kNetworkProtocol));
  settings.prefixLength = block.GetU8(kPrefixLength);
  settings.macCachePerGroup = block.GetFlag(kMacCachePerGroup) ? 1 : 0;
  settings.macCacheTimeout = block.GetU32(kMacCacheTimeout);
  settings.dscpClass = int32_t(block.GetU8(kDscpClass));
  settings.dscp = block.GetU8(kDscp);
  settings.ttl = block.GetU8(kTtl);
  settings.requestTimeout = block.GetU16(kRequestTimeout);
  return settings;
}

// Every nested record is tried whatever the kind; one that is not there
// consumes nothing and leaves its default to the group's constructor.
KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto mac = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  auto ip = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  auto gateway = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  auto date = in.Read<KRTDateSimParams>(kKRTClassDateSimParams);
  auto fail = in.Read<KRTFailSimParams>(kKRTClassFailSimParams);
  auto vlan = in.Read<KRTVLANSimParams>(kKRTClassVLANSimParams);
  auto ntp = in.Read<KRTNTPParams>(kKRTClassNTPParams);
  auto ptp = in.Read<KRTPTPParams>(kKRTClassPTPParams);
  auto unicast = in.Read<KRTPTPUnicastParams>(kKRTClassPTPUnicastParams);
  auto profile = in.Read<KRTPTPProfileParams>(kKRTClassPTPProfileParams);
  // A count beyond any service's address range, or more shared master
  // entries than memory should hold, can only be damage: refused (with the
  // whole record consumed) before a unit is built. So is a count beyond what
  // the caller's service may still hold.
  uint32_t unitCount = block.GetU32(kUnitCount);
  if (unitCount > kMaxUnitsPerGroup || unitCount > in.MaxUnits()) return nullptr;
  uint64_t masterCount = unicast ? unicast->GetMasterAddressCount() : 0;
  if (unitCount * masterCount > kMaxUnitPeerReferences) return nullptr;
  KRTUnitGroupParts parts;
  parts.unitCount = unitCount;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.gateway = gateway.get();
  parts.ntpParams = ntp.get();
  parts.ptpParams = ptp.get();
  parts.ptpUnicastParams = unicast.get();
  parts.ptpProfileParams = profile.get();
  parts.dateSimParams = date.get();
  parts.failSimParams = fail.get();
  parts.vlanSimParams = vlan.get();
  auto* group = new KRTUnitGroup(ReadSettings(block), parts);
  group->SetRunning(block.GetFlag(kRunning));
  return group;
}

}  // namespace
}  // namespace unit_group_record

const RecordClass kUnitGroupRecord = {108, unit_group_record::Write, unit_group_record::Read};

std::optional<UnitGroupRecordHead> PeekUnitGroupRecord(const uint8_t* buffer, uint32_t remaining, uint32_t position) {
  RecordBlockView block = PeekRecordBlock(buffer, remaining, position, kKRTClassUnitGroup);
  if (!block) return std::nullopt;
  return UnitGroupRecordHead{block.GetU32(unit_group_record::kId), block.GetU32(unit_group_record::kUnitCount)};
}
