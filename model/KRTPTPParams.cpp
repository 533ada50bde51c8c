/*
 * Holds a unit group's PTP settings: a block of plain fields, the configured UTC offset, four
 * security keys and the key index per message type. Assign and the copy constructor snapshot the
 * other's state; getters return copies taken under this object's lock.
 */
#include "model/KRTPTPParams.h"

#include <cstring>

#include "model/KRTRandom.h"

// By messageType: Sync Key #2; Delay_Req, Pdelay_Req, Pdelay_Resp, Delay_Resp
// and Pdelay_Resp_Follow_Up Key #4; Follow_Up Key #3; Announce Key #1;
// Signaling, Management and the reserved types none.
const KRTPTPKeyPerMessageType KRTPTPKeyPerMessageDefault = {
    1, 3, 3, 3, kKRTPTPNoKey, kKRTPTPNoKey, kKRTPTPNoKey, kKRTPTPNoKey,
    2, 3, 3, 0, kKRTPTPNoKey, kKRTPTPNoKey, kKRTPTPNoKey, kKRTPTPNoKey};

KRTPTPParams::KRTPTPParams() : KRTPTPParams(KRTPTPParamsValues{}, nullptr, nullptr) {}

KRTPTPParams::KRTPTPParams(const KRTPTPParamsValues& values, const KRTPTPSecurityKey* keys,
                           const uint8_t* keyPerMessageType)
    : KRTDefClass(kKRTClassPTPParams), KRTPTPParamsValues(values), baseUtcOffset(values.utcOffset) {
  SetSecurityKeys(keys);
  SetKeyPerMessageType(keyPerMessageType);
}

// The base parts start at their defaults, and Assign then overwrites every one of them, including
// baseUtcOffset and both tables.
KRTPTPParams::KRTPTPParams(const KRTPTPParams& other) : KRTDefClass(kKRTClassPTPParams) {
  Assign(other);
}

// The other's state is taken at one moment under its own lock, then written
// under ours: never both locks at once, so crossed calls cannot deadlock.
void KRTPTPParams::Assign(const KRTPTPParams& other) {
  KRTPTPParamsValues values;
  uint16_t base;
  KRTPTPSecurityKeys keys;
  KRTPTPKeyPerMessageType keyPerType;
  {
    KRTLock holdOther(&other);
    values = other;
    base = other.baseUtcOffset;
    keys = other.securityKeys;
    keyPerType = other.keyPerMessageType;
  }
  KRTLock hold(this);
  static_cast<KRTPTPParamsValues&>(*this) = values;
  baseUtcOffset = base;
  securityKeys = keys;
  keyPerMessageType = keyPerType;
}

uint16_t KRTPTPParams::GetReserved16() const {
  KRTLock hold(this);
  return reserved16;
}

uint16_t KRTPTPParams::GetBaseUtcOffset() const {
  KRTLock hold(this);
  return baseUtcOffset;
}

void KRTPTPParams::RestoreUtcOffset() {
  KRTLock hold(this);
  utcOffset = baseUtcOffset;
}

KRTPTPParamsValues KRTPTPParams::GetValues() const {
  KRTLock hold(this);
  return *this;
}

void KRTPTPParams::SetSecurityKeys(const KRTPTPSecurityKey* table) {
  KRTPTPSecurityKeys keys;
  if (table) {
    // The table must hold kKRTPTPSecurityKeyCount keys: 4 × 36 = 144 bytes are copied.
    std::memcpy(keys.data(), table, sizeof keys);
  } else {
    for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
      // Key IDs 1 to 4 go with indices 0 to 3, the Key #1 to Key #4 numbering of the per-type
      // table.
      keys[i].keyId = i + 1;
      KRTRandomBytes(keys[i].key, sizeof keys[i].key);
    }
  }
  // The keys are built before the lock is taken, so random bytes are never drawn while the object
  // is locked.
  KRTLock hold(this);
  securityKeys = keys;
}

KRTPTPSecurityKeys KRTPTPParams::GetSecurityKeys() const {
  KRTLock hold(this);
  return securityKeys;
}

void KRTPTPParams::SetKeyPerMessageType(const uint8_t* table) {
  KRTPTPKeyPerMessageType entries = KRTPTPKeyPerMessageDefault;
  // The table must hold 16 bytes, one key index or kKRTPTPNoKey per messageType.
  if (table) std::memcpy(entries.data(), table, entries.size());
  KRTLock hold(this);
  keyPerMessageType = entries;
}

KRTPTPKeyPerMessageType KRTPTPParams::GetKeyPerMessageType() const {
  KRTLock hold(this);
  return keyPerMessageType;
}
