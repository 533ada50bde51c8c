#pragma once
// What the service preferences edit: a private copy of a service's settings,
// users and interfaces. The dialog's controls write into it at once; only
// OK takes it to the service's model.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"

class KRTDaemon;

using UserList = std::vector<KRTRef<KRTRemoteUser>>;
using InterfaceList = std::vector<KRTRef<KRTNetIf>>;

// The nine address limits, in the order of the Addressing page.
enum LimitIndex : int {
  kMinMacLimit,
  kDefaultMacLimit,
  kMaxMacLimit,
  kMinIPv4Limit,
  kDefaultIPv4Limit,
  kMaxIPv4Limit,
  kMinIPv6Limit,
  kDefaultIPv6Limit,
  kMaxIPv6Limit,
  kLimitCount,
};

// MAC for the first three limits, IPv4 for the next three, IPv6 for the last.
KRTAddressType LimitType(int limit);
// The model's own address object of a limit (borrowed).
KRTNetAddr* ModelLimitAddress(const KRTDaemon& model, int limit);

struct ServiceWorkingCopy {
  // The limits are made here, each of its type and all zero, and are never
  // replaced: loading and editing change their contents only.
  ServiceWorkingCopy();
  ServiceWorkingCopy(const ServiceWorkingCopy&) = delete;
  ServiceWorkingCopy& operator=(const ServiceWorkingCopy&) = delete;

  uint8_t anonymousLogin = 0;
  uint8_t announcements = 0;
  uint16_t udpSourcePort = 0;
  uint16_t udpDestinationPort = 0;
  uint16_t tcpPort = 0;
  std::array<KRTRef<KRTNetAddr>, kLimitCount> limits;
  uint8_t statisticsToStdout = 0;
  uint8_t statisticsToFile = 0;
  uint32_t statisticsInterval = 0;  // s
  std::string statisticsFile;
  UserList users;            // row i of the user page shows users[i]
  InterfaceList interfaces;  // row i of the interface page shows interfaces[i]
};

// Takes everything from the model in one hold of its lock: the settings,
// the limits (type and bytes), a copy of each user after the model's own
// list has been sorted in place, and a deep copy of each interface. The
// former user and interface copies are dropped.
void LoadWorkingCopy(KRTDaemon& model, ServiceWorkingCopy& copy);
