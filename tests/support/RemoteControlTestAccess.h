#pragma once
#include <cstddef>
#include <vector>

#include "link/DiscoveredServices.h"
#include "link/KRTRemoteControl.h"

// What the remote control keeps and no window shows: how many listed
// services count toward the cap on discovered ones now, and the local
// interfaces it read at start.
class RemoteControlTestAccess {
 public:
  static size_t DiscoveredCount(const KRTRemoteControl& link) { return link.discovered->CountTowardCap(); }
  static const std::vector<KRTRef<KRTNetIf>>& LocalInterfaces(const KRTRemoteControl& link) {
    return link.localInterfaces;
  }
};
