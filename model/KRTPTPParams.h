#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/KRTFields.h"
#include "model/KRTPTPSecurityKey.h"

// Index 0 to 3 of the key (Key #1 to Key #4) that protects each PTP
// messageType, or kKRTPTPNoKey.
constexpr int kKRTPTPMessageTypeCount = 16;
constexpr uint8_t kKRTPTPNoKey = 0xFF;
using KRTPTPKeyPerMessageType = std::array<uint8_t, kKRTPTPMessageTypeCount>;
extern const KRTPTPKeyPerMessageType KRTPTPKeyPerMessageDefault;

// The PTP parameters' plain fields in their order, with their defaults.
// Versions: 1 PTPv1, 2 PTPv2, 0x12 PTPv2.1. Transmission 0 unicast, 1
// multicast; clock mode 0 master, 1 slave, 2 auto (controller for unicast);
// delay mechanism 0 P2P, 1 E2E; time scale 0 arbitrary, 1 PTP; time source
// choice 0..7 the standard sources, 8 custom (`timeSource`). All-ones
// identities mean "the node's own clock identity".
#define KRT_PTP_PARAMS_FIELDS(X)                                               \
  X(uint8_t, version, Version, 2)                                              \
  X(int32_t, transmissionType, TransmissionType, 1)                            \
  X(uint8_t, profile, Profile, 0)                                              \
  X(uint8_t, clockMode, ClockMode, 1)                                          \
  X(int32_t, delayMechanism, DelayMechanism, 1)                                \
  X(int32_t, timeScale, TimeScale, 1)                                          \
  X(bool, timeTraceable, TimeTraceable, false)                                 \
  X(bool, frequencyTraceable, FrequencyTraceable, false)                       \
  X(bool, twoStep, TwoStep, false)                                             \
  X(uint8_t, domainNumber, DomainNumber, 0)                                    \
  X(uint8_t, announceReceiptTimeout, AnnounceReceiptTimeout, 3)                \
  X(uint8_t, priority1, Priority1, 128)                                        \
  X(uint8_t, clockClass, ClockClass, 248)                                      \
  X(uint8_t, clockAccuracy, ClockAccuracy, 0x2B)                               \
  X(uint16_t, clockVariance, ClockVariance, 0xFFFF)                            \
  X(uint8_t, priority2, Priority2, 128)                                        \
  X(uint64_t, grandmasterIdentity, GrandmasterIdentity, ~uint64_t{0})          \
  X(uint16_t, stepsRemoved, StepsRemoved, 0)                                   \
  X(int32_t, timeSourceChoice, TimeSourceChoice, 5)                            \
  X(uint8_t, timeSource, TimeSource, 0)                                        \
  X(int8_t, announceInterval, AnnounceInterval, 0)                             \
  X(int8_t, syncInterval, SyncInterval, 0)                                     \
  X(int8_t, delayReqInterval, DelayReqInterval, 0)                             \
  X(bool, hybridMode, HybridMode, true)                                        \
  X(uint16_t, utcOffset, CurrentUtcOffset, 37)                                 \
  X(uint8_t, ipv6MulticastScope, IPv6MulticastScope, 14)                       \
  X(bool, ignoreBmca, IgnoreBmca, false)                                       \
  X(std::string, subdomainName, SubdomainName, "_DFLT")                        \
  X(uint8_t, clockStratumV1, ClockStratumV1, 4)                                \
  X(uint16_t, clockVarianceV1, ClockVarianceV1, 0x7FFF)                        \
  X(std::string, clockIdentifierV1, ClockIdentifierV1, "HAND")                 \
  X(uint8_t, gmClockStratumV1, GmClockStratumV1, 4)                            \
  X(uint16_t, gmClockVarianceV1, GmClockVarianceV1, 0x7FFF)                    \
  X(std::string, gmClockIdentifierV1, GmClockIdentifierV1, "HAND")             \
  X(bool, gmIsPreferredV1, GmIsPreferredV1, false)                             \
  X(uint64_t, parentClockIdentity, ParentClockIdentity, ~uint64_t{0})          \
  X(uint16_t, sdoId, SdoId, 0)                                                 \
  X(uint32_t, messageTypeSpecific, MessageTypeSpecific, 0)                     \
  X(bool, securityMechanism, SecurityMechanism, false)                         \
  X(uint8_t, securityParameterPointer, SecurityParameterPointer, 0)            \
  X(bool, securityAllowCorrectionChange, SecurityAllowCorrectionChange, true)  \
  X(bool, securityDiscardNonCompliant, SecurityDiscardNonCompliant, false)

struct KRTPTPParamsValues {
  KRT_PTP_PARAMS_FIELDS(KRT_FIELD_MEMBER)
  // Carried by the record and copied; nothing sets or shows it.
  uint16_t reserved16 = 0;
};

// The PTP parameters of a unit group (data set, intervals, PTPv1 fields and
// the IEEE 1588-2019 security settings).
class KRTPTPParams : public KRTDefClass, private KRTPTPParamsValues {
 public:
  // Defaults, four fresh keys and the default key assignment.
  KRTPTPParams();
  // `values.utcOffset` sets the current and the configured UTC offset; a
  // missing key table gives fresh keys, a missing assignment the default.
  KRTPTPParams(const KRTPTPParamsValues& values, const KRTPTPSecurityKey* keys,
               const uint8_t* keyPerMessageType);
  KRTPTPParams(const KRTPTPParams& other);
  void Assign(const KRTPTPParams& other);

  KRT_PTP_PARAMS_FIELDS(KRT_FIELD_ACCESSORS)
  uint16_t GetReserved16() const;
  uint16_t GetBaseUtcOffset() const;
  // Back to the configured offset once a leap second has been undone.
  void RestoreUtcOffset();
  // All by-value fields at once, consistent with each other.
  KRTPTPParamsValues GetValues() const;

  // Four keys copied as one block; without a table the keys are numbered 1
  // to 4 and filled with bytes from the kernel's random source.
  void SetSecurityKeys(const KRTPTPSecurityKey* table);
  KRTPTPSecurityKeys GetSecurityKeys() const;
  // 16 entries copied; without a table the default assignment.
  void SetKeyPerMessageType(const uint8_t* table);
  KRTPTPKeyPerMessageType GetKeyPerMessageType() const;

 protected:
  ~KRTPTPParams() override = default;

 private:
  uint16_t baseUtcOffset = 37;
  KRTPTPSecurityKeys securityKeys{};
  KRTPTPKeyPerMessageType keyPerMessageType{};
};
