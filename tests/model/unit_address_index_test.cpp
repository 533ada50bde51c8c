// A unit is found by its address through the service's index of its units'
// addresses, with the answer a pass over the groups in list order gives:
// the first group whose unit has that address. The index is made again
// when the units move: a group added or removed, units added or cut, the
// first unit given other addresses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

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

}  // namespace
}  // namespace unit_address_index_test
