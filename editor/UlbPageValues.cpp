/*
 * Checks and saves the PTP ULB page of a unicast Controller group. The check reads the two limits
 * and measures the form's controlled-master list for the protocol against ControlledMasterCap; the
 * whole-form overload runs it only when IsUnicastController holds. SaveUlbPage writes the limits
 * into the unicast params and, only while the controllers-changed mark is set, replaces their
 * master list with the form's entries. SaveControllerPeers then hands the form's list, or the
 * stored one, to the units as peers. ControllerListOf is the lookup shared by all three.
 */
#include "editor/UlbPageValues.h"

#include "editor/ControllerListEditor.h"
#include "editor/FieldLabels.h"
#include "editor/FormReading.h"
#include "editor/MainPageRules.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

// The highest values the two fields accept; both fit the uint8_t that SaveUlbPage narrows them to.
constexpr uint64_t kMaxRecommendations = 255;
constexpr uint64_t kMaxUtilization = 100;

// Each entry gets an AddRef before it is handed to the unit, so the unit holds a reference of its
// own besides the one the KRTRef in `entries` holds.
void AddPeers(KRTUnit& unit, const std::vector<KRTRef<KRTDefClass>>& entries) {
  for (const KRTRef<KRTDefClass>& entry : entries) {
    entry->AddRef();
    unit.AddPeerAddress(entry.get());
  }
}

}  // namespace

const std::vector<KRTPTPUnicastControlledMaster*>& ControllerListOf(const UlbForm& form, int32_t protocol) {
  // A static empty list, so a reference can be returned when no lists were borrowed or the
  // protocol has no list.
  static const std::vector<KRTPTPUnicastControlledMaster*> kNone;
  const int index = ControlledMasterListIndex(protocol);
  // ControlledMasterListIndex gives a negative index for a protocol without a list.
  return form.controlledMasters && index >= 0 ? (*form.controlledMasters)[size_t(index)] : kNone;
}

bool IsUnicastController(const UnitGroupForm& form) {
  const PtpPageForm& page = form.ptp.page;
  return form.main.mode == kKRTKindPTP && page.transmission == kPtpUnicast && page.clockType == kPtpControllerOrAuto;
}

std::optional<FormFailure> CheckUlbPage(const UlbForm& form, int32_t protocol, uint32_t units,
                                        const ControllerRecordShape& shape) {
  // Zero is refused apart from the reader's limit, which keeps the accepted range at 1 to 255.
  const std::optional<uint64_t> recommendations = ReadNumber(form.maxRecommendations, kMaxRecommendations);
  if (!recommendations || *recommendations == 0)
    return InvalidValueFailure(form.maxRecommendations, kMaxRecommendationsLabel);
  const std::optional<uint64_t> utilization = ReadNumber(form.maxUtilization, kMaxUtilization);
  if (!utilization || *utilization == 0) return InvalidValueFailure(form.maxUtilization, kMaxUtilizationLabel);
  const size_t length = ControllerListOf(form, protocol).size();
  if (length == 0) return ErrorFailure("ERROR", "Please configure at least one\nControlled Master Address!");
  // The cap depends on the unit count and the record's shape; with a cap of 4, a list of 5 fails
  // with "At most 4 Controlled Master Addresses".
  const uint32_t cap = ControlledMasterCap(units, shape);
  if (length > cap)
    return ErrorFailure("ERROR", "At most " + std::to_string(cap) +
                                     " Controlled Master Addresses\ncan be configured for this unit group!");
  return std::nullopt;
}

std::optional<FormFailure> CheckUlbPage(const UnitGroupForm& form) {
  if (!IsUnicastController(form)) return std::nullopt;
  // The shape is what the record carries besides the list: the Special page's date, failure and
  // VLAN flags, and whether the profile is a standard one.
  const ControllerRecordShape shape{form.special.date, form.special.failure, form.special.vlan,
                                    form.ptp.page.profile != kPtpProfileCustom};
  return CheckUlbPage(form.ulb, ProtocolOfItem(form.main.protocol), ReadUnitCount(form.main), shape);
}

void SaveUlbPage(KRTPTPUnicastParams& unicast, const UlbForm& form, int32_t protocol) {
  KRTLock hold(&unicast);
  // The values passed CheckUlbPage, so the cast to uint8_t keeps them whole (at most 255 and 100).
  unicast.SetMaxRecommendedMasters(uint8_t(ReadCheckedNumber(form.maxRecommendations, kMaxRecommendations)));
  unicast.SetMaxUtilization(uint8_t(ReadCheckedNumber(form.maxUtilization, kMaxUtilization)));
  // Without the mark the stored master list stays as it is.
  if (!form.controllersChanged) return;
  unicast.ClearMasterAddresses();
  for (KRTPTPUnicastControlledMaster* entry : ControllerListOf(form, protocol)) {
    // The params take a reference of their own to each entry, sharing it with the dialog's list.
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
    // A changed list goes to every unit, not only to the appended ones.
    first = 0;
  } else {
    // The stored list is read under its own lock, taken while the group's lock is still held.
    const KRTPTPUnicastParams* unicast = group.GetPTPUnicastParams();
    KRTLock holdList(unicast);
    for (size_t i = 0, n = unicast->GetMasterAddressCount(); i < n; ++i)
      entries.push_back(KRTRef<KRTDefClass>::Share(unicast->GetMasterAddress(i)));
  }
  // With the mark clear, a group of 10 units whose save appended 2 (firstAppended 8) gives the
  // stored list to units 8 and 9 only.
  for (size_t i = first, n = group.GetUnitCount(); i < n; ++i) {
    KRTUnit* unit = group.GetUnit(i);
    if (form.controllersChanged) {
      // Both lists are cleared first, so a unit keeps none of its old masters once it takes the
      // new list.
      unit->ClearPeerAddresses();
      unit->ClearControlledMasters();
    }
    AddPeers(*unit, entries);
  }
}
