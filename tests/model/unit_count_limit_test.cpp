// What a service may hold: no more units than its MAC range has addresses,
// over all its groups together.
#include <gtest/gtest.h>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitCountLimit.h"

namespace {

KRTRef<KRTDaemon> ServiceWithRange(const char* low, const char* high) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  KRTRef<KRTNetAddr> first = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(low, kKRTParseMAC));
  KRTRef<KRTNetAddr> last = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(high, kKRTParseMAC));
  daemon->GetMinMacAddress()->Assign(first.get());
  daemon->GetMaxMacAddress()->Assign(last.get());
  return daemon;
}

void AddGroup(KRTDaemon& daemon, uint32_t id, uint32_t units) {
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:00:01", kKRTParseMAC));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.1", kKRTParseIPv4));
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "o";
  settings.interfaceIndex = 1;
  settings.name = "g";
  settings.prefixLength = 24;
  KRTUnitGroupParts parts;
  parts.unitCount = units;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  daemon.AddUnitGroup(new KRTUnitGroup(settings, parts));
}

TEST(UnitCountLimit, TheMacRangeBoundedByTheModel) {
  const struct {
    const char *low, *high;
    uint32_t limit;
  } cases[] = {
      {"02:4B:52:FF:00:00", "02:4B:52:FF:FF:FF", 65536},  // a new model's range
      {"02:00:00:00:00:07", "02:00:00:00:00:07", 1},
      {"00:00:00:00:00:00", "FF:FF:FF:FF:FF:FF", kMaxUnitsPerGroup},
      {"02:00:00:00:00:08", "02:00:00:00:00:07", kMaxUnitsPerGroup},  // not known: the model's bound alone
  };
  for (const auto& c : cases) EXPECT_EQ(UnitCountLimit(*ServiceWithRange(c.low, c.high)), c.limit) << c.low;
}

// A received group of an id the service holds replaces that group: its
// units count for nothing then; every other group's count.
TEST(UnitCountLimit, AllowanceIsWhatTheOtherGroupsLeave) {
  KRTRef<KRTDaemon> daemon = ServiceWithRange("02:00:00:00:00:00", "02:00:00:00:00:63");  // 100
  EXPECT_EQ(UnitAllowance(*daemon, 1), 100u);
  AddGroup(*daemon, 1, 30);
  AddGroup(*daemon, 2, 50);
  EXPECT_EQ(UnitAllowance(*daemon, 1), 50u);
  EXPECT_EQ(UnitAllowance(*daemon, 2), 70u);
  EXPECT_EQ(UnitAllowance(*daemon, 3), 20u);
  AddGroup(*daemon, 3, 40);  // more than the range: the GUI's doing, or a range made smaller since
  EXPECT_EQ(UnitAllowance(*daemon, 4), 0u);
  EXPECT_EQ(UnitAllowance(*daemon, 3), 20u);
}

}  // namespace
