#pragma once
#include <cstddef>
#include <mutex>
#include <string>

#include "link/HostNameLookups.h"

class KRTNetAddr;

// Puts a stand-in for the system's reverse lookup in a test's hands, and
// makes the model's addresses ask the link's lookups for their names as the
// remote control does; counts a pool's running threads and waiting jobs.
class HostNameLookupsTestAccess {
 public:
  using Resolver = std::string (*)(const KRTNetAddr* address);
  // Null: the system's lookup again.
  static void UseResolver(Resolver resolver) {
    HostNameLookups::Install();
    HostNameLookups::resolver = resolver ? resolver : &HostNameLookups::ReverseLookup;
  }
  static size_t ThreadCount(const HostNameLookups& pool) {
    std::lock_guard<std::mutex> hold(pool.state->mutex);
    return pool.state->threads;
  }
  static size_t QueuedCount(const HostNameLookups& pool) {
    std::lock_guard<std::mutex> hold(pool.state->mutex);
    return pool.state->jobs.size();
  }
};
