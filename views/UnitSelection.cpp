/*
 * Decides the unit choice's arrow steps, arrow states and refills from signed indices, with -1
 * meaning none, and builds each item's text from the unit's address.
 */
#include "views/UnitSelection.h"

#include "model/KRTNetAddr.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

int StepSelection(int selected, int count, ArrowStep step) {
  if (step == ArrowStep::Previous) return selected > 0 ? selected - 1 : selected;
  // From -1 with count 3 this gives 0; with count 0, -1 < -1 fails and the selection stays -1.
  return selected < count - 1 ? selected + 1 : selected;
}

ArrowStates ArrowEnables(int selected, int count) { return ArrowStates{selected != 0, selected != count - 1}; }

bool NeedsUnitRefill(int itemCount, uint32_t unitCount, bool rowsDirty) {
  return int64_t(itemCount) != int64_t(unitCount) || rowsDirty;
}

int SelectionAfterRefill(int remembered, int itemCount) {
  if (remembered >= 0 && remembered < itemCount) return remembered;
  return itemCount > 0 ? 0 : -1;
}

std::string UnitItemText(const KRTUnit& unit, int32_t networkProtocol) {
  const KRTNetAddr* address = networkProtocol == kKRTProtoIEEE8023 ? unit.GetMacAddress() : unit.GetIPAddress();
  return address->ToString();
}
