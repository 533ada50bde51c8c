#include "model/KRTPTPMaster.h"

KRTPTPMaster::KRTPTPMaster(const KRTNetAddr* from)
    : KRTDefClass(kKRTClassPTPMaster), address(new KRTNetAddr(kKRTAddrIPv4)) {
  Reset();
  address->Assign(from);
}

KRTPTPMaster::~KRTPTPMaster() { address->Release(); }

void KRTPTPMaster::Reset() {
  KRTLock hold(this);
  static_cast<KRTPTPMasterValues&>(*this) = KRTPTPMasterValues{};
  address->SetIPv4(0);
}

KRTNetAddr* KRTPTPMaster::GetAddress() const {
  KRTLock hold(this);
  return address;
}
