#pragma once
// What the editor's checks need of the service, gathered once under the
// model's locks (the service, then each group) so that the checks run on
// plain values and no lock is held while a message box is up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

class KRTDaemon;
class KRTUnitGroup;

// An address as a value: its type and its bytes in network order.
struct NetAddrValue {
  int32_t type = kKRTAddrUnknown;
  std::array<uint8_t, 16> bytes{};

  static NetAddrValue Of(const KRTNetAddr* address);
  KRTRef<KRTNetAddr> ToAddress() const;
  std::string ToString() const;
};

bool operator==(const NetAddrValue& a, const NetAddrValue& b);
// Below, equal or above for addresses of one type; addresses of different
// types are never in each other's ranges.
bool IsWithin(const NetAddrValue& address, const NetAddrValue& low, const NetAddrValue& high);
bool IsBefore(const NetAddrValue& a, const NetAddrValue& b);
// Two ranges of one type that share at least one address.
bool RangesOverlap(const NetAddrValue& firstA, const NetAddrValue& lastA, const NetAddrValue& firstB,
                   const NetAddrValue& lastB);

// Another group of the service, by its first and last unit.
struct GroupRange {
  std::string name;  // UTF-8 for the messages
  NetAddrValue firstMac, lastMac;
  NetAddrValue firstIp, lastIp;
};

struct ServiceSnapshot {
  NetAddrValue minMac, maxMac;
  NetAddrValue minIPv4, maxIPv4;
  NetAddrValue minIPv6, maxIPv6;
  // The service's groups in list order, but for the edited one (the same
  // object) and groups without units, which have no range.
  std::vector<GroupRange> others;
};

ServiceSnapshot GatherServiceSnapshot(const KRTDaemon& daemon, const KRTUnitGroup* working);
