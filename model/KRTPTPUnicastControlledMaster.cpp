/*
 * Owns a copy of the given address for the object's whole life, released in the destructor;
 * GetAddress only lends it.
 */
#include "model/KRTPTPUnicastControlledMaster.h"

KRTPTPUnicastControlledMaster::KRTPTPUnicastControlledMaster(const KRTNetAddr* from, uint8_t id)
    : KRTDefClass(kKRTClassPTPUnicastControlledMaster), address(new KRTNetAddr(from)), groupId(id) {}

KRTPTPUnicastControlledMaster::~KRTPTPUnicastControlledMaster() { address->Release(); }

KRTNetAddr* KRTPTPUnicastControlledMaster::GetAddress() const {
  KRTLock hold(this);
  return address;
}
