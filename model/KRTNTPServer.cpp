#include "model/KRTNTPServer.h"

KRTNTPServer::KRTNTPServer() : KRTDefClass(kKRTClassNTPServer), address(new KRTNetAddr(kKRTAddrIPv4)) {}

KRTNTPServer::~KRTNTPServer() { address->Release(); }

KRTNetAddr* KRTNTPServer::GetAddress() const {
  KRTLock hold(this);
  return address;
}
