#pragma once
#include <cstdint>

#include "model/KRTFields.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPIntervalInfo.h"

// An unknown interval reads as the fastest rate.
constexpr KRTPTPIntervalInfo kKRTPTPMasterIntervalReset{-7, 0, KRTTimeOfDay{}};

// The master's data set as the service reports it, at its reset values. The
// extra words and byte are carried by the record and never shown; the valid
// flags tell whether a view may show the interval alone.
#define KRT_PTP_MASTER_FIELDS(X)                                             \
  X(uint64_t, clockIdentity, ClockIdentity, 0)                               \
  X(uint8_t, priority1, Priority1, 0xFF)                                     \
  X(uint8_t, clockClass, ClockClass, 0xFF)                                   \
  X(uint8_t, clockAccuracy, ClockAccuracy, 0xFF)                             \
  X(uint8_t, priority2, Priority2, 0xFF)                                     \
  X(uint16_t, clockVariance, ClockVariance, 0xFFFF)                          \
  X(uint16_t, extraWord1, ExtraWord1, 0xFFFF)                                \
  X(uint16_t, extraWord2, ExtraWord2, 0)                                     \
  X(uint16_t, extraWord3, ExtraWord3, 0)                                     \
  X(uint8_t, extraByte, ExtraByte, 0)                                        \
  X(uint64_t, grandmasterIdentity, GrandmasterIdentity, 0)                   \
  X(KRTPTPIntervalInfo, announceInfo, AnnounceInfo, kKRTPTPMasterIntervalReset) \
  X(KRTPTPIntervalInfo, syncInfo, SyncInfo, kKRTPTPMasterIntervalReset)      \
  X(KRTPTPIntervalInfo, delayReqInfo, DelayReqInfo, kKRTPTPMasterIntervalReset) \
  X(bool, announceIntervalValid, AnnounceIntervalValid, false)               \
  X(bool, syncIntervalValid, SyncIntervalValid, false)                       \
  X(bool, delayIntervalValid, DelayIntervalValid, false)

struct KRTPTPMasterValues {
  KRT_PTP_MASTER_FIELDS(KRT_FIELD_MEMBER)
};

// The PTP master one unit sees (live data, replaced or reset whenever the
// service reports the unit's PTP details).
class KRTPTPMaster : public KRTDefClass, private KRTPTPMasterValues {
 public:
  // A copy of `address` (none gives IPv4 0.0.0.0) and the reset values.
  explicit KRTPTPMaster(const KRTNetAddr* address = nullptr);

  // Every field to its reset value, the address to IPv4 0.0.0.0.
  void Reset();
  // Every value of `other`, the address by value; this object keeps its own.
  void Assign(const KRTPTPMaster& other);
  KRTNetAddr* GetAddress() const;  // borrowed; change it with Assign
  KRT_PTP_MASTER_FIELDS(KRT_FIELD_ACCESSORS)

 protected:
  ~KRTPTPMaster() override;

 private:
  KRTNetAddr* const address;
};
