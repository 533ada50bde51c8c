/*
 * Copies the daemon's group list under its lock, taking a shared reference on each group, so
 * callers can use the groups after the lock is released.
 */
#include "model/ServiceGroups.h"

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"

std::vector<KRTRef<KRTUnitGroup>> ShareUnitGroups(const KRTDaemon& daemon) {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  KRTLock hold(&daemon);
  groups.reserve(daemon.GetUnitGroupCount());
  for (size_t i = 0, n = daemon.GetUnitGroupCount(); i < n; ++i)
    groups.push_back(KRTRef<KRTUnitGroup>::Share(daemon.GetUnitGroup(i)));
  return groups;
}
