#pragma once
// The PTP ULB page's values: the check of a unicast Controller's limits and
// controlled masters, and what OK writes into the group and its units.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/ControlledMasterCap.h"
#include "editor/FormFailure.h"
#include "editor/UlbForm.h"
#include "editor/UnitGroupForm.h"

class KRTPTPUnicastControlledMaster;
class KRTPTPUnicastParams;
class KRTUnitGroup;

// The form's list of a network protocol (1 IPv4, 2 IPv6, 3 IEEE 802.3); an
// empty one for any other value.
const std::vector<KRTPTPUnicastControlledMaster*>& ControllerListOf(const UlbForm& form, int32_t protocol);

// A PTP group whose unicast clock type is Controller: the only one the page
// counts for.
bool IsUnicastController(const UnitGroupForm& form);

// The check of a unicast Controller group of `units` units on `protocol`,
// in order: "Max. Recommendations:" 1 to 255, "Max. Utilization:" 1 to 100,
// at least one controlled master, and no more than the group can carry.
std::optional<FormFailure> CheckUlbPage(const UlbForm& form, int32_t protocol, uint32_t units,
                                        const ControllerRecordShape& shape);
// The same on the whole form, for a unicast Controller only: its units, the
// Main page's protocol and what its record carries besides the list.
std::optional<FormFailure> CheckUlbPage(const UnitGroupForm& form);

// OK for a unicast Controller (checked): the two limits and, while the mark
// is set, the list of `protocol` as the group's master list, sharing its
// entries.
void SaveUlbPage(KRTPTPUnicastParams& unicast, const UlbForm& form, int32_t protocol);

// The units' masters of a unicast Controller once the save has written its
// units: while the mark is set every unit gets the whole list of `protocol`
// (its peers and its controlled masters replaced); otherwise the units from
// `firstAppended` on, which the save appended, get the group's stored master
// list as peers, as the group's constructors give it to new units.
void SaveControllerPeers(KRTUnitGroup& group, const UlbForm& form, int32_t protocol, size_t firstAppended);
