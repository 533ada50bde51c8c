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
  uint64_t held = 0;
  bool replaced = false;  // a merge updates the first group of the id only
  KRTLock hold(&daemon);
  for (size_t i = 0, n = daemon.GetUnitGroupCount(); i < n; ++i) {
    const KRTUnitGroup* group = daemon.GetUnitGroup(i);
    if (!replaced && group->GetId() == id) {
      replaced = true;
      continue;
    }
    held += group->GetUnitCount();
  }
  return held >= limit ? 0 : uint32_t(limit - held);
}
