/*
 * Keeps one observed PTP master: the reported data set as a value block and an owned address whose
 * pointer never changes, so Reset and Assign overwrite it in place.
 */
#include "model/KRTPTPMaster.h"

KRTPTPMaster::KRTPTPMaster(const KRTNetAddr* from)
    : KRTDefClass(kKRTClassPTPMaster), address(new KRTNetAddr(kKRTAddrIPv4)) {
  Reset();
  address->Assign(from);
}

KRTPTPMaster::~KRTPTPMaster() { address->Release(); }

void KRTPTPMaster::Reset() {
  KRTLock hold(this);
  // Assigning a default-built value block puts every listed field back to its reset value in one
  // step.
  static_cast<KRTPTPMasterValues&>(*this) = KRTPTPMasterValues{};
  address->SetIPv4(0);
}

void KRTPTPMaster::Assign(const KRTPTPMaster& other) {
  if (&other == this) return;
  // Read under the other's lock, then written under ours: never both held.
  KRTPTPMasterValues values;
  {
    KRTLock hold(&other);
    values = other;
  }
  KRTLock hold(this);
  static_cast<KRTPTPMasterValues&>(*this) = values;
  address->Assign(other.address);
}

KRTNetAddr* KRTPTPMaster::GetAddress() const {
  KRTLock hold(this);
  return address;
}
