#pragma once
// The service a file is opened for in the file fuzzers: two interfaces, and
// a MAC range of 16 to 4,096 addresses chosen by one input byte, whose size
// bounds the units of every file.
#include <cstdint>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitCountLimit.h"
#include "panel/LegacyGroupReader.h"

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class FileFuzzService {
 public:
  explicit FileFuzzService(uint8_t rangeByte) {
    daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 63624, 4, 0, 0, 0, 0, ""));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth0", 2, "lab"));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, ""));
    KRTRef<KRTNetAddr> low = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:4B:52:FF:00:00", kKRTParseMAC));
    daemon->GetMinMacAddress()->Assign(low.get());
    daemon->GetMaxMacAddress()->Assign(low.get());
    daemon->GetMaxMacAddress()->Add(16 * (uint64_t(rangeByte) + 1) - 1);
    context.daemon = daemon.get();
    context.owner = "fuzz";
    context.maxUnits = UnitCountLimit(*daemon);
  }

  // What every decoded file must be: within the service's units, each group
  // stopped and with an id of its own.
  void CheckGroups(const std::vector<KRTRef<KRTUnitGroup>>& groups) const {
    uint64_t units = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
      units += groups[i]->GetUnitCount();
      Check(!groups[i]->IsRunning() && groups[i]->GetRefCount() == 1);
      for (size_t j = 0; j < i; ++j) Check(groups[j]->GetId() != groups[i]->GetId());
    }
    Check(units <= context.maxUnits);
  }

  KRTRef<KRTDaemon> daemon;
  LegacyGroupContext context;
};
