/*
 * Keeps its own copy of a master's address, released on destruction; the getter lends it out
 * without adding a reference.
 */
#include "model/KRTPTPUnicastSlave.h"

KRTPTPUnicastSlave::KRTPTPUnicastSlave(const KRTNetAddr* from)
    : KRTDefClass(kKRTClassPTPUnicastSlave), masterAddress(new KRTNetAddr(from)) {}

KRTPTPUnicastSlave::~KRTPTPUnicastSlave() { masterAddress->Release(); }

KRTNetAddr* KRTPTPUnicastSlave::GetMasterAddress() const {
  KRTLock hold(this);
  return masterAddress;
}
