#pragma once
// Model pieces the panel's tests build services from.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

// A service with `interfaces` interfaces named eth0, eth1, ... (index 10 + n).
inline KRTRef<KRTDaemon> NewDaemon(int interfaces = 2) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 0, 4, 0, 0, 0, 0, ""));
  for (int i = 0; i < interfaces; ++i)
    daemon->InsertInterfaceSorted(new KRTNetIf("eth" + std::to_string(i), 10 + i, ""));
  return daemon;
}

// A new NTP group of ten units, as the editor proposes one.
inline KRTRef<KRTUnitGroup> NewGroup(uint32_t id, const std::string& name = "", uint32_t firstIPv4 = 0x0A000001) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x52FF0000u + id * 16, 0x024B));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(firstIPv4 + id * 16));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "tester", 10, mac.get(), ip.get()));
  group->SetName(name.empty() ? "group " + std::to_string(id) : name);
  return group;
}

// Adds groups with these ids to the service and returns them.
inline std::vector<KRTUnitGroup*> AddGroups(KRTDaemon& daemon, std::initializer_list<uint32_t> ids) {
  std::vector<KRTUnitGroup*> added;
  for (uint32_t id : ids) {
    KRTRef<KRTUnitGroup> group = NewGroup(id);
    added.push_back(group.get());
    daemon.AddUnitGroup(group.Detach());
  }
  return added;
}

inline std::string FixturePath(const std::string& name) {
  const char* dir = std::getenv("KRT_TEST_SOURCE_DIR");
  return std::string(dir ? dir : "tests") + "/fixtures/" + name;
}

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
