#pragma once
#include <string>

#include "link/HostNameLookups.h"

class KRTNetAddr;

// Puts a stand-in for the system's reverse lookup in a test's hands, and
// makes the model's addresses ask the link's lookups for their names as the
// remote control does.
class HostNameLookupsTestAccess {
 public:
  using Resolver = std::string (*)(const KRTNetAddr* address);
  // Null: the system's lookup again.
  static void UseResolver(Resolver resolver) {
    HostNameLookups::Install();
    HostNameLookups::resolver = resolver ? resolver : &HostNameLookups::ReverseLookup;
  }
};
