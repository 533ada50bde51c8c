#pragma once
#include <cstdint>

#include "model/KRTFields.h"
#include "model/KRTNetAddr.h"
#include "model/TimeOfDay.h"

// What a view's "Available Masters:" list shows of one master. The quality
// values count only while `qualityValid`, the utilization and rates only while
// `utilizationValid`; `extraCount` is carried by the record, never shown. The
// controller never sets `announceDurationStart`.
#define KRT_PTP_CONTROLLED_MASTER_FIELDS(X)                               \
  X(uint64_t, clockIdentity, ClockIdentity, 0)                            \
  X(uint8_t, groupId, GroupId, 0)                                         \
  X(int8_t, announceLogInterval, AnnounceLogInterval, 0)                  \
  X(uint64_t, announceDurationUs, AnnounceDurationUs, 0)                  \
  X(KRTTimeOfDay, announceDurationStart, AnnounceDurationStart, {})       \
  X(bool, qualityValid, QualityValid, false)                              \
  X(uint8_t, priority1, Priority1, 0)                                     \
  X(uint8_t, clockClass, ClockClass, 0)                                   \
  X(uint8_t, clockAccuracy, ClockAccuracy, 0)                             \
  X(uint16_t, clockVariance, ClockVariance, 0)                            \
  X(uint8_t, priority2, Priority2, 0)                                     \
  X(uint8_t, qualityExtra, QualityExtra, 0)                               \
  X(bool, utilizationValid, UtilizationValid, false)                      \
  X(uint8_t, utilization, Utilization, 0)                                 \
  X(uint32_t, extraCount, ExtraCount, 0)                                  \
  X(uint32_t, rate, Rate, 0)                                              \
  X(uint32_t, rateLimit, RateLimit, 0)                                    \
  X(uint32_t, recommendations, Recommendations, 0)

// One master under unicast load balancing: live data of a unit, and the
// editor's description of a controller group's masters (an address with a
// group ID). Entries are shared by reference between those lists.
class KRTPTPUnicastControlledMaster : public KRTDefClass {
 public:
  // Keeps a copy of `address` (none gives IPv4 0.0.0.0); all else zero.
  KRTPTPUnicastControlledMaster(const KRTNetAddr* address, uint8_t groupId);

  KRTNetAddr* GetAddress() const;  // borrowed; change it with Assign
  KRT_PTP_CONTROLLED_MASTER_FIELDS(KRT_FIELD_ACCESSORS)

 protected:
  ~KRTPTPUnicastControlledMaster() override;

 private:
  KRTNetAddr* const address;
  KRT_PTP_CONTROLLED_MASTER_FIELDS(KRT_FIELD_MEMBER)
};
