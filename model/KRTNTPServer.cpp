/*
 * Holds the last server values a simulated NTP client reported, with an owned address object that
 * is overwritten in place rather than replaced.
 */
#include "model/KRTNTPServer.h"

KRTNTPServer::KRTNTPServer() : KRTDefClass(kKRTClassNTPServer), address(new KRTNetAddr(kKRTAddrIPv4)) {}

KRTNTPServer::~KRTNTPServer() { address->Release(); }

KRTNetAddr* KRTNTPServer::GetAddress() const {
  KRTLock hold(this);
  return address;
}

void KRTNTPServer::Assign(const KRTNTPServer& other) {
  if (&other == this) return;
  // Read under the other's lock, then written under ours: never both held.
  struct Values {
    KRT_NTPSERVER_FIELDS(KRT_FIELD_MEMBER)
  } values;
  {
    KRTLock hold(&other);
#define KRT_READ_FIELD(type, name, Name, init) values.name = other.name;
    KRT_NTPSERVER_FIELDS(KRT_READ_FIELD)
#undef KRT_READ_FIELD
  }
  KRTLock hold(this);
  // The address is copied under our lock; its own Assign reads the other address under that
  // address's lock first.
  address->Assign(other.address);
#define KRT_WRITE_FIELD(type, name, Name, init) name = values.name;
  KRT_NTPSERVER_FIELDS(KRT_WRITE_FIELD)
#undef KRT_WRITE_FIELD
}
