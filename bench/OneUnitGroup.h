#pragma once
// The groups the benchmarks of many groups fill a service with.
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

// A stopped NTP group of `units` units on the service's eth1 (index 3),
// each group at addresses of its own, `units` apart (at least one), its
// gateway 10.0.0.1.
inline KRTUnitGroup* NewBenchGroup(uint32_t id, uint32_t units) {
  const uint32_t first = id * units;
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00100000u + first, uint16_t(0x0200)));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + first));
  KRTRef<KRTNetAddr> gateway = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000001u));
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "bench";
  settings.interfaceIndex = 3;
  settings.name = "Group " + std::to_string(id);
  settings.prefixLength = 8;
  settings.macCacheTimeout = 0;
  KRTUnitGroupParts parts;
  parts.unitCount = units;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.gateway = gateway.get();
  return new KRTUnitGroup(settings, parts);
}

inline KRTUnitGroup* NewOneUnitGroup(uint32_t id) { return NewBenchGroup(id, 1); }

// `count` of them, ids `firstId` on, running or stopped.
inline std::vector<KRTUnitGroup*> NewOneUnitGroups(uint32_t firstId, uint32_t count, bool running) {
  std::vector<KRTUnitGroup*> groups;
  for (uint32_t id = firstId; id < firstId + count; ++id) {
    groups.push_back(NewOneUnitGroup(id));
    groups.back()->SetRunning(running);
  }
  return groups;
}

// `count` stopped ones, ids 1 on, every even id a PTP group: a service's
// requests of either kind find groups and units of it.
inline std::vector<KRTUnitGroup*> NewMixedOneUnitGroups(uint32_t count) {
  std::vector<KRTUnitGroup*> groups = NewOneUnitGroups(1, count, false);
  for (KRTUnitGroup* group : groups)
    if (group->GetId() % 2 == 0) group->SetKind(kKRTKindPTP);
  return groups;
}
