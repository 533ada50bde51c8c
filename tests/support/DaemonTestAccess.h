#pragma once
#include <cstddef>

#include "model/KRTDaemon.h"
#include "model/KRTDefClass.h"

// What a service's model holds that the controller never fills or reads:
// the service side's connections, and the count of interfaces left out
// because the list was full.
class DaemonTestAccess {
 public:
  // Appends, taking over the caller's reference; null is ignored.
  static void AddConnection(KRTDaemon& daemon, KRTCommandQueue* connection) {
    if (!connection) return;
    KRTLock hold(&daemon);
    daemon.connections.push_back(connection);
  }
  static size_t IgnoredInterfaceCount(const KRTDaemon& daemon) {
    KRTLock hold(&daemon);
    return daemon.ignoredInterfaces;
  }
};
