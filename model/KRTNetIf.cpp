/*
 * Holds one interface's name, index, alias and an owned list of address references, each read or
 * changed under the interface's own lock. AddAddress keeps the list ordered by type, the copy
 * constructor clones every address, and the destructor releases what the list still holds.
 */
#include "model/KRTNetIf.h"

KRTNetIf::KRTNetIf(const std::string& name, int32_t index, const std::string& alias)
    : KRTDefClass(kKRTClassNetIf), name(name), index(index), alias(alias) {}

KRTNetIf::KRTNetIf(const KRTNetIf& other)
    : KRTDefClass(kKRTClassNetIf), name(other.GetName()), index(other.GetIndex()) {
  {
    KRTLock source(&other);
    addresses.reserve(other.addresses.size());
    // Each address is a fresh copy made through the pointer constructor, so the two interfaces
    // never share an address object.
    for (const KRTNetAddr* address : other.addresses) addresses.push_back(new KRTNetAddr(address));
  }
  alias = other.GetDescription();
}

KRTNetIf::~KRTNetIf() { ClearAddresses(); }

std::string KRTNetIf::GetName() const {
  KRTLock hold(this);
  return name;
}

int32_t KRTNetIf::GetIndex() const {
  KRTLock hold(this);
  return index;
}

std::string KRTNetIf::GetDescription() const {
  KRTLock hold(this);
  return alias;
}

void KRTNetIf::SetDescription(const std::string& text) {
  KRTLock hold(this);
  alias = text;
}

size_t KRTNetIf::GetAddressCount() const {
  KRTLock hold(this);
  return addresses.size();
}

KRTNetAddr* KRTNetIf::GetAddress(size_t position) const {
  KRTLock hold(this);
  return KRTElementAt(addresses, position);
}

void KRTNetIf::AddAddress(KRTNetAddr* address) {
  if (!address) return;
  KRTLock hold(this);
  int32_t type = address->GetType();
  auto at = addresses.begin();
  if (type != kKRTAddrMAC) {
    // Before the first non-MAC element of a greater type: keeps insertion
    // order within a type and MAC addresses in front.
    while (at != addresses.end()) {
      int32_t other = (*at)->GetType();
      // Example: with [MAC, IPv4 a, IPv6 b], adding IPv4 c passes MAC and a (an equal type does
      // not stop) and stops at b, giving [MAC, a, c, b]; a MAC leaves `at` at the start, so the
      // newest MAC comes first.
      if (other != kKRTAddrMAC && other > type) break;
      ++at;
    }
  }
  addresses.insert(at, address);
}

void KRTNetIf::ClearAddresses() { KRTReleaseAll(addresses, this); }
