#include "editor/UlbPageValues.h"

#include "editor/FormNumber.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

constexpr uint64_t kMaxRecommendations = 255;
constexpr uint64_t kMaxUtilization = 100;

void AddPeers(KRTUnit& unit, const std::vector<KRTRef<KRTDefClass>>& entries) {
  for (const KRTRef<KRTDefClass>& entry : entries) {
    entry->AddRef();
    unit.AddPeerAddress(entry.get());
  }
}

}  // namespace

const std::vector<KRTPTPUnicastControlledMaster*>& ControllerListOf(const UlbForm& form, int32_t protocol) {
  static const std::vector<KRTPTPUnicastControlledMaster*> kNone;
  const int index = ControlledMasterListIndex(protocol);
  return form.controlledMasters && index >= 0 ? (*form.controlledMasters)[size_t(index)] : kNone;
}

UlbCheck CheckUlbPage(const UlbForm& form, int32_t protocol, uint32_t units, const ControllerRecordShape& shape) {
  UlbCheck check;
  std::optional<uint64_t> recommendations = ReadFormNumber(form.maxRecommendations, kMaxRecommendations);
  if (!recommendations || *recommendations == 0) {
    check.refusal = PageRefusal::InvalidValue(form.maxRecommendations, "Max. Recommendations:", kIdMaxRecommendations);
    return check;
  }
  std::optional<uint64_t> utilization = ReadFormNumber(form.maxUtilization, kMaxUtilization);
  if (!utilization || *utilization == 0) {
    check.refusal = PageRefusal::InvalidValue(form.maxUtilization, "Max. Utilization:", kIdMaxUtilization);
    return check;
  }
  const size_t length = ControllerListOf(form, protocol).size();
  if (length == 0) {
    check.refusal = PageRefusal::Message("ERROR", "Please configure at least one\nControlled Master Address!");
    return check;
  }
  const uint32_t cap = ControlledMasterCap(units, shape);
  if (length > cap) {
    check.refusal =
        PageRefusal::Message("ERROR", "At most " + std::to_string(cap) +
                                          " Controlled Master Addresses\ncan be configured for this unit group!");
    return check;
  }
  check.values.maxRecommendedMasters = uint8_t(*recommendations);
  check.values.maxUtilization = uint8_t(*utilization);
  return check;
}

void SaveUlbPage(KRTPTPUnicastParams& unicast, const UlbForm& form, const UlbValues& values, int32_t protocol) {
  KRTLock hold(&unicast);
  unicast.SetMaxRecommendedMasters(values.maxRecommendedMasters);
  unicast.SetMaxUtilization(values.maxUtilization);
  if (!form.controllersChanged) return;
  unicast.ClearMasterAddresses();
  for (KRTPTPUnicastControlledMaster* entry : ControllerListOf(form, protocol)) {
    entry->AddRef();
    unicast.AddMasterAddress(entry);
  }
}

void SaveControllerPeers(KRTUnitGroup& group, const UlbForm& form, int32_t protocol, size_t firstAppended) {
  KRTLock hold(&group);
  std::vector<KRTRef<KRTDefClass>> entries;
  size_t first = firstAppended;
  if (form.controllersChanged) {
    for (KRTPTPUnicastControlledMaster* entry : ControllerListOf(form, protocol))
      entries.push_back(KRTRef<KRTDefClass>::Share(entry));
    first = 0;
  } else {
    const KRTPTPUnicastParams* unicast = group.GetPTPUnicastParams();
    KRTLock holdList(unicast);
    for (size_t i = 0, n = unicast->GetMasterAddressCount(); i < n; ++i)
      entries.push_back(KRTRef<KRTDefClass>::Share(unicast->GetMasterAddress(i)));
  }
  for (size_t i = first, n = group.GetUnitCount(); i < n; ++i) {
    KRTUnit* unit = group.GetUnit(i);
    if (form.controllersChanged) {
      unit->ClearPeerAddresses();
      unit->ClearControlledMasters();
    }
    AddPeers(*unit, entries);
  }
}
