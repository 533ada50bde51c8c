#pragma once
#include <cstdint>
#include <string>

#include "model/KRTFields.h"

// Settings of the SMPTE, power (C37.238) and telecom (G.8275.1) profiles.
// Frame rate choice: 0 23.976, 1 24, 2 25, 3 29.97, 4 50, 5 59.94 Hz, 6 custom
// (`customFrameRate`). Locking status 0 not in use .. 4 locked. Power profile
// version 0 C37.238-2011, 1 C37.238-2017. The daily jam time counts 10-minute
// units. The forwardable destination MAC is 01:1B:19:00:00:00, the other one
// 01:80:C2:00:00:0E.
#define KRT_PTP_PROFILE_FIELDS(X)                                                             \
  X(bool, forwardableDestinationMac, ForwardableDestinationMac, true)                         \
  X(int32_t, systemFrameRate, SystemFrameRate, 3)                                             \
  X(uint16_t, customFrameRate, CustomFrameRate, 40)                                           \
  X(int32_t, masterLockingStatus, MasterLockingStatus, 1)                                     \
  X(bool, dropFrame, DropFrame, false)                                                        \
  X(bool, colorFrameIndication, ColorFrameIndication, false)                                  \
  X(int32_t, currentLocalOffset, CurrentLocalOffset, 3637)                                    \
  X(uint8_t, dailyJamTime, DailyJamTime, 18)                                                  \
  X(bool, daylightSavingCurrent, DaylightSavingCurrent, false)                                \
  X(bool, daylightSavingNextDiscontinuity, DaylightSavingNextDiscontinuity, false)            \
  X(bool, daylightSavingPreviousDailyJamTime, DaylightSavingPreviousDailyJamTime, false)      \
  X(int32_t, powerProfileVersion, PowerProfileVersion, 0)                                     \
  X(uint16_t, grandmasterId, GrandmasterId, 3)                                                \
  X(int32_t, networkTimeInaccuracy, NetworkTimeInaccuracy, 0)                                 \
  X(int32_t, stdUtcOffset, StdUtcOffset, 3600)                                                \
  X(std::string, stdTimeZoneName, TimeZoneName, "CET")                                        \
  X(bool, includeAtoi, IncludeAtoi, true)

struct KRTPTPProfileValues {
  KRT_PTP_PROFILE_FIELDS(KRT_FIELD_MEMBER)
};

class KRTPTPProfileParams : public KRTDefClass, private KRTPTPProfileValues {
 public:
  KRTPTPProfileParams();
  explicit KRTPTPProfileParams(const KRTPTPProfileValues& values);
  KRTPTPProfileParams(const KRTPTPProfileParams& other);
  void Assign(const KRTPTPProfileParams& other);

  KRT_PTP_PROFILE_FIELDS(KRT_FIELD_ACCESSORS)
  // The name the editor's pages use for the telecom destination choice.
  void SetForwardableMac(bool value) { SetForwardableDestinationMac(value); }
  KRTPTPProfileValues GetValues() const;

 protected:
  ~KRTPTPProfileParams() override = default;
};
