#pragma once
// The PTP ULB page's values: the check of a unicast Controller's limits and
// controlled masters, and what OK writes into the group and its units.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/ControlledMasterCap.h"
#include "editor/ControllerListEditor.h"
#include "editor/PageRefusal.h"
#include "editor/UnitGroupDialogIds.h"

class KRTPTPUnicastParams;
class KRTUnitGroup;

struct UlbForm {
  std::string maxRecommendations;  // "Max. Recommendations:"
  std::string maxUtilization;      // "Max. Utilization:"
  // The dialog's lists, borrowed for the OK that reads them, and its mark.
  const ControlledMasterLists* controlledMasters = nullptr;
  bool controllersChanged = false;
};

// The form's list of a network protocol; an empty one for any other value.
const std::vector<KRTPTPUnicastControlledMaster*>& ControllerListOf(const UlbForm& form, int32_t protocol);

struct UlbValues {
  uint8_t maxRecommendedMasters = 0;
  uint8_t maxUtilization = 0;
};
struct UlbCheck {
  std::optional<PageRefusal> refusal;
  UlbValues values;  // when there is no refusal
};

// The check of a unicast Controller group of `units` units on `protocol`,
// in order: "Max. Recommendations:" 1 to 255, "Max. Utilization:" 1 to 100,
// at least one controlled master, and no more than the group can carry.
UlbCheck CheckUlbPage(const UlbForm& form, int32_t protocol, uint32_t units, const ControllerRecordShape& shape);

// OK for a unicast Controller: the two limits and, while the mark is set,
// the list of `protocol` as the group's master list, sharing its entries.
void SaveUlbPage(KRTPTPUnicastParams& unicast, const UlbForm& form, const UlbValues& values, int32_t protocol);

// The units' masters of a unicast Controller once the save has written its
// units: while the mark is set every unit gets the whole list of `protocol`
// (its peers and its controlled masters replaced); otherwise the units from
// `firstAppended` on, which the save appended, get the group's stored master
// list as peers, as the group's constructors give it to new units.
void SaveControllerPeers(KRTUnitGroup& group, const UlbForm& form, int32_t protocol, size_t firstAppended);
