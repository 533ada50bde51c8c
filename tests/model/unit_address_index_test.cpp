// A unit is found by its address through the service's index of its units'
// addresses, with the answer a pass over the groups in list order gives:
// the first group whose unit has that address. The index is made again
// when the units move: a group added or removed, units added or cut, the
// first unit given other addresses.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitAddressIndex.h"
#include "model/UnitTally.h"

namespace unit_address_index_test {
namespace {

using AddrRef = KRTRef<KRTNetAddr>;

AddrRef Addr(const std::string& text) { return AddrRef::Adopt(new KRTNetAddr(text.c_str(), kKRTParseAny)); }

KRTUnitGroup* NewGroup(uint32_t id, uint32_t count, const char* mac, const char* ip) {
  AddrRef firstMac = Addr(mac), firstIp = Addr(ip);
  auto ntp = KRTRef<KRTNTPParams>::Adopt(new KRTNTPParams);
  KRTUnitGroupSettings settings;
  settings.id = id;
  KRTUnitGroupParts parts;
  parts.unitCount = count;
  parts.firstMacAddress = firstMac.get();
  parts.firstIPAddress = firstIp.get();
  parts.ntpParams = ntp.get();
  return new KRTUnitGroup(settings, parts);
}

// What a pass over the groups in list order finds.
KRTUnitGroup* Scan(const KRTDaemon& daemon, const KRTNetAddr* address) {
  KRTLock hold(&daemon);
  for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i)
    if (daemon.GetUnitGroup(i)->FindUnitByAddress(address)) return daemon.GetUnitGroup(i);
  return nullptr;
}

// Every unit's addresses, the ones just outside each group and a few that
// name no unit, each looked up through the index and by the pass.
void ExpectIndexAgreesWithScan(const KRTDaemon& daemon, const char* after) {
  SCOPED_TRACE(after);
  std::vector<AddrRef> probes = {Addr("0.0.0.0"), Addr("9.9.9.9"), Addr("00:00:00:00:00:00"), Addr("2001:db8::9")};
  for (size_t g = 0; g < daemon.GetUnitGroupCount(); ++g) {
    const KRTUnitGroup* group = daemon.GetUnitGroup(g);
    for (size_t u = 0; u < group->GetUnitCount(); ++u) {
      probes.push_back(AddrRef::Adopt(new KRTNetAddr(group->GetUnit(u)->GetMacAddress())));
      probes.push_back(AddrRef::Adopt(new KRTNetAddr(group->GetUnit(u)->GetIPAddress())));
    }
    if (group->GetUnitCount() == 0) continue;
    for (const KRTNetAddr* edge : {group->GetUnit(0)->GetMacAddress(), group->GetUnit(0)->GetIPAddress(),
                                   group->GetUnit(group->GetUnitCount() - 1)->GetMacAddress(),
                                   group->GetUnit(group->GetUnitCount() - 1)->GetIPAddress()}) {
      auto before = AddrRef::Adopt(new KRTNetAddr(edge)), beyond = AddrRef::Adopt(new KRTNetAddr(edge));
      before->Subtract(1);
      beyond->Add(1);
      probes.push_back(before);
      probes.push_back(beyond);
    }
  }
  int found = 0;
  for (const AddrRef& probe : probes) {
    KRTUnitGroup* expected = Scan(daemon, probe.get());
    found += expected != nullptr;
    EXPECT_EQ(daemon.FindUnitGroupByUnitAddress(probe.get()), expected) << probe->ToString(true);
  }
  if (daemon.GetUnitGroupCount() > 0) {
    EXPECT_GT(found, 0);
  }
}

TEST(UnitAddressIndex, FindsWhatAPassInListOrderFinds) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 250000, 0, ""));
  KRTDaemon& d = *daemon;
  d.AddUnitGroup(NewGroup(1, 10, "02:00:00:00:00:01", "10.0.0.1"));
  d.AddUnitGroup(NewGroup(2, 10, "02:00:00:00:00:05", "10.0.0.20"));       // shares MAC addresses with 1
  d.AddUnitGroup(NewGroup(3, 4, "FF:FF:FF:FF:FF:FE", "255.255.255.254"));  // both pass the top
  d.AddUnitGroup(NewGroup(4, 5, "02:00:00:00:10:00", "2001:db8::fffe"));
  d.AddUnitGroup(NewGroup(5, 5, "02:00:00:00:20:00", "0.0.0.0"));  // layer 2: every unit at 0.0.0.0
  d.AddUnitGroup(NewGroup(6, 5, "02:00:00:00:30:00", "0.0.0.0"));
  d.AddUnitGroup(NewGroup(7, 10, "02:00:00:00:00:01", "10.0.0.1"));  // a copy of 1
  d.AddUnitGroup(NewGroup(8, 0, "02:00:00:00:40:00", "10.0.9.1"));
  ExpectIndexAgreesWithScan(d, "the groups added");

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the first group removed", [&] { d.RemoveUnitGroupAt(0); }},
      {"units cut", [&] { d.GetUnitGroup(0)->TruncateUnits(3); }},
      {"units added",
       [&] {
         AddrRef mac = Addr("02:00:00:00:00:08"), ip = Addr("10.0.0.23");
         d.GetUnitGroup(0)->AppendUnits(4, mac.get(), ip.get(), nullptr, nullptr);
       }},
      {"the first unit placed elsewhere",
       [&] {
         KRTUnitGroup* group = d.GetUnitGroup(1);
         AddrRef mac = Addr("02:00:00:00:50:00"), ip = Addr("10.5.0.1");
         for (uint32_t u = 0; u < group->GetUnitCount(); ++u) {
           group->PlaceUnit(u, mac.get(), ip.get());
           KRTUnitGroup::StepUnitAddresses(mac.get(), ip.get());
         }
       }},
      {"a group merged from the service at other addresses",
       [&] {
         auto received = KRTRef<KRTUnitGroup>::Adopt(NewGroup(4, 7, "02:00:00:00:60:00", "10.6.0.1"));
         ASSERT_NE(d.MergeUnitGroup(received.get(), true), nullptr);
       }},
      {"the first unit removed", [&] { d.GetUnitGroup(2)->RemoveUnitAt(0); }},
      {"every group removed", [&] { d.ClearUnitGroups(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    ExpectIndexAgreesWithScan(d, what);
  }
}

// Addresses of the n-th place a group is moved to: apart from every other.
std::string MacAt(uint32_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "02:00:%02X:%02X:%02X:00", (n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
  return text;
}
std::string IpAt(uint32_t n) { return "10." + std::to_string((n >> 8) & 0xFF) + "." + std::to_string(n & 0xFF) + ".1"; }

// A service that sends its groups at new addresses, one at a time, again
// and again (before each question, it may be): each moved group is read
// again alone, the short list merged now and then, and every question gets
// what the pass gives, also for groups that joined, left and were listed
// twice meanwhile, and after more moves than are noted one by one.
TEST(UnitAddressIndex, GroupsMovedOneAtATimeAreFoundWhereTheyAre) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 4, 1, 63624, 8, 12, 90, 250000, 0, ""));
  KRTDaemon& d = *daemon;
  constexpr uint32_t kGroups = 200;
  for (uint32_t id = 0; id < kGroups; ++id) d.AddUnitGroup(NewGroup(id, 3, MacAt(id).c_str(), IpAt(id).c_str()));
  ExpectIndexAgreesWithScan(d, "the groups added");
  uint32_t place = kGroups;
  const auto move = [&](uint32_t id) {
    auto received = KRTRef<KRTUnitGroup>::Adopt(NewGroup(id, 3, MacAt(place).c_str(), IpAt(place).c_str()));
    ++place;
    ASSERT_NE(d.MergeUnitGroup(received.get(), true), nullptr);
  };
  for (uint32_t round = 0; round < 3 * UnitAddressIndex::kRecentAtLeast; ++round) {
    const uint32_t id = d.GetUnitGroup(round * 7 % d.GetUnitGroupCount())->GetId();
    AddrRef before = Addr(MacAt(place - 1));
    move(id);
    // Asked by its new address, by the one before and by another group's.
    for (const AddrRef& probe : {Addr(MacAt(place - 1)), Addr(IpAt(place - 1)), before, Addr(MacAt(round))})
      ASSERT_EQ(d.FindUnitGroupByUnitAddress(probe.get()), Scan(d, probe.get()))
          << round << " " << probe->ToString(true);
    if (round % 50 == 10) {
      d.RemoveUnitGroupAt(round % d.GetUnitGroupCount());  // its memory may go to the next one
      d.AddUnitGroup(NewGroup(1000 + round, 3, MacAt(place).c_str(), IpAt(place).c_str()));
      ++place;
    }
    if (round == 100) {
      KRTUnitGroup* twice = d.GetUnitGroup(5);
      twice->AddRef();
      d.AddUnitGroup(twice);
    }
  }
  ExpectIndexAgreesWithScan(d, "after the moves");
  for (size_t moved = 0; moved <= UnitTally::kMovedKept; ++moved) {
    KRTUnitGroup* group = d.GetUnitGroup(moved % d.GetUnitGroupCount());
    AddrRef mac = Addr(MacAt(place)), ip = Addr(IpAt(place));
    ++place;
    for (uint32_t u = 0; u < group->GetUnitCount(); ++u) {
      group->PlaceUnit(u, mac.get(), ip.get());
      KRTUnitGroup::StepUnitAddresses(mac.get(), ip.get());
    }
  }
  ExpectIndexAgreesWithScan(d, "after more moves than are noted");
}

}  // namespace
}  // namespace unit_address_index_test
