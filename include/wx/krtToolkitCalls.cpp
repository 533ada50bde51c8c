/*
 * Looks up each toolkit function by name once, under call_once, and keeps the address, null
 * included.
 */
#include "wx/krtToolkitCalls.h"

#include <dlfcn.h>

#include <cstdio>

void* krtToolkitSymbol::GetAddress() const {
  std::call_once(lookedUp, [this] {
    address = dlsym(RTLD_DEFAULT, name);
    if (address == nullptr) std::fprintf(stderr, "krtrc: the toolkit has no %s; %s\n", name, without);
  });
  return address;
}
