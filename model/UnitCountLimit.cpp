#include "model/UnitCountLimit.h"

#include <algorithm>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnitGroup.h"

uint32_t UnitCountLimit(const KRTDaemon& daemon) {
  const uint64_t low = daemon.GetMinMacAddress()->GetMac48();
  const uint64_t high = daemon.GetMaxMacAddress()->GetMac48();
  if (high < low) return kMaxUnitsPerGroup;  // limits not known: the model's bound alone
  return uint32_t(std::min<uint64_t>(high - low + 1, kMaxUnitsPerGroup));
}

uint32_t UnitAllowance(const KRTDaemon& daemon, uint32_t id) {
  const uint32_t limit = UnitCountLimit(daemon);
  KRTLock hold(&daemon);
  // A merge updates the first group of the id only. Under its lock the
  // total holds its units as it counts them.
  const KRTUnitGroup* replaced = daemon.FindUnitGroupById(id);
  KRTLock holdReplaced(replaced);
  const uint64_t held = daemon.GetUnitTotal() - (replaced ? replaced->GetUnitCount() : 0);
  return held >= limit ? 0 : uint32_t(limit - held);
}
