#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTNetIf.h"
#include "model/KRTRef.h"

// One unicast address of an adapter as the system reports it.
struct KRTAdapterAddress {
  int family;             // AF_INET, AF_INET6 or another (ignored)
  uint8_t bytes[16];      // network order; 4 used for AF_INET
};

// What the enumeration needs of one local adapter.
struct KRTAdapterDescription {
  std::string name;
  int32_t index = 0;
  uint8_t physicalAddress[6] = {};  // all zero when it has none
  bool up = false;
  std::vector<KRTAdapterAddress> addresses;  // in the system's order
};

// The controller's interfaces from adapter descriptions in the system's
// order, sorted by name without regard to case. An adapter without a
// physical address (the loopback among them) is left out; adapters whose
// names differ only in case become one interface; an adapter that is down
// gives its MAC address only.
std::vector<KRTRef<KRTNetIf>> BuildLocalInterfaces(const std::vector<KRTAdapterDescription>& adapters);

// The system's adapters; empty when the query fails.
std::vector<KRTAdapterDescription> ReadSystemAdapters();

// The two together: the local interfaces, enumerated once when the link
// starts.
std::vector<KRTRef<KRTNetIf>> EnumerateLocalInterfaces();
