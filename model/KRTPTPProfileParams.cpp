/*
 * Holds the SMPTE, power and telecom profile settings as one value block; copies and GetValues
 * move the whole block under a lock, so readers see one consistent set.
 */
#include "model/KRTPTPProfileParams.h"

KRTPTPProfileParams::KRTPTPProfileParams() : KRTPTPProfileParams(KRTPTPProfileValues{}) {}

KRTPTPProfileParams::KRTPTPProfileParams(const KRTPTPProfileValues& values)
    : KRTDefClass(kKRTClassPTPProfileParams), KRTPTPProfileValues(values) {}

KRTPTPProfileParams::KRTPTPProfileParams(const KRTPTPProfileParams& other)
    : KRTPTPProfileParams(other.GetValues()) {}

void KRTPTPProfileParams::Assign(const KRTPTPProfileParams& other) {
  KRTLock hold(this);
  static_cast<KRTPTPProfileValues&>(*this) = other.GetValues();
}

KRTPTPProfileValues KRTPTPProfileParams::GetValues() const {
  KRTLock hold(this);
  return *this;
}
