/*
 * Gathers the system's adapters with getifaddrs, folding every entry into one description per
 * adapter name, then turns those descriptions into name-sorted interfaces holding MAC, IPv4 and
 * IPv6 addresses. BuildLocalInterfaces works on the descriptions alone, so it can be fed ones made
 * without the system.
 */
#include "link/LocalInterfaces.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "model/CompareNoCase.h"

namespace {

// All six bytes zero count as none, which is also what a description keeps when no link-layer
// entry filled it.
bool HasPhysicalAddress(const KRTAdapterDescription& adapter) {
  const uint8_t* mac = adapter.physicalAddress;
  return std::any_of(mac, mac + sizeof adapter.physicalAddress, [](uint8_t b) { return b != 0; });
}

// The interface named like the adapter, made and put in name order if new.
KRTNetIf* InterfaceFor(std::vector<KRTRef<KRTNetIf>>& list, const KRTAdapterDescription& adapter) {
  for (const auto& netIf : list) {
    if (CompareNoCase(netIf->GetName(), adapter.name) == 0) return netIf.get();
  }
  // Inserting before the first name not less than this one keeps the list sorted: eth1 goes
  // between eth0 and wlan0.
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const KRTRef<KRTNetIf>& n) { return CompareNoCase(n->GetName(), adapter.name) >= 0; });
  return list.insert(at, KRTRef<KRTNetIf>::Adopt(new KRTNetIf(adapter.name, adapter.index, "")))->get();
}

void AddAdapterAddresses(KRTNetIf* netIf, const KRTAdapterDescription& adapter) {
  // The MAC is added even for an adapter that is down; its IP addresses only when it is up.
  netIf->AddAddress(new KRTNetAddr(adapter.physicalAddress, kKRTAddrMAC));
  if (!adapter.up) return;
  for (const KRTAdapterAddress& address : adapter.addresses) {
    if (address.family == AF_INET) netIf->AddAddress(new KRTNetAddr(address.bytes, kKRTAddrIPv4));
    if (address.family == AF_INET6) netIf->AddAddress(new KRTNetAddr(address.bytes, kKRTAddrIPv6));
  }
}

// The adapter an entry belongs to; an address label "eth0:1" is eth0's.
KRTAdapterDescription& AdapterFor(std::vector<KRTAdapterDescription>& adapters, const char* entryName) {
  // strcspn gives the length up to the first colon, or the whole name: "eth0:1" gives 4, so
  // "eth0".
  std::string name(entryName, std::strcspn(entryName, ":"));
  for (auto& adapter : adapters) {
    if (adapter.name == name) return adapter;
  }
  adapters.emplace_back();
  adapters.back().name = name;
  // A first guess only; a link-layer entry for the adapter overwrites it with sll_ifindex.
  adapters.back().index = int32_t(if_nametoindex(name.c_str()));
  return adapters.back();
}

void ReadEntry(KRTAdapterDescription& adapter, const ifaddrs& entry) {
  int family = entry.ifa_addr->sa_family;
  if (family == AF_PACKET) {
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    adapter.index = link->sll_ifindex;
    // At most six bytes are copied; a shorter link-layer address leaves the remaining bytes zero.
    std::memcpy(adapter.physicalAddress, link->sll_addr, std::min<size_t>(link->sll_halen, 6));
    // Both flags are needed, so an adapter administratively up but not running counts as down.
    adapter.up = (entry.ifa_flags & IFF_UP) && (entry.ifa_flags & IFF_RUNNING);
  } else if (family == AF_INET || family == AF_INET6) {
    KRTAdapterAddress address{family, {}};
    if (family == AF_INET) {
      std::memcpy(address.bytes, &reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr, 4);
    } else {
      std::memcpy(address.bytes, &reinterpret_cast<const sockaddr_in6*>(entry.ifa_addr)->sin6_addr, 16);
    }
    adapter.addresses.push_back(address);
  }
}

}  // namespace

std::vector<KRTRef<KRTNetIf>> BuildLocalInterfaces(const std::vector<KRTAdapterDescription>& adapters) {
  std::vector<KRTRef<KRTNetIf>> list;
  for (const KRTAdapterDescription& adapter : adapters) {
    if (!HasPhysicalAddress(adapter)) continue;
    AddAdapterAddresses(InterfaceFor(list, adapter), adapter);
  }
  return list;
}

std::vector<KRTAdapterDescription> ReadSystemAdapters() {
  std::vector<KRTAdapterDescription> adapters;
  ifaddrs* entries = nullptr;
  if (getifaddrs(&entries) != 0) return adapters;
  for (const ifaddrs* entry = entries; entry; entry = entry->ifa_next) {
    // ReadEntry dereferences both, so entries lacking either are passed over.
    if (!entry->ifa_name || !entry->ifa_addr) continue;
    ReadEntry(AdapterFor(adapters, entry->ifa_name), *entry);
  }
  freeifaddrs(entries);
  return adapters;
}

std::vector<KRTRef<KRTNetIf>> EnumerateLocalInterfaces() { return BuildLocalInterfaces(ReadSystemAdapters()); }
