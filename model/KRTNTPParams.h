#pragma once
#include <cstdint>

#include "model/KRTFields.h"
#include "model/KRTNetAddr.h"
#include "model/NtpSymmetricKey.h"

// Poll modes of an NTP unit group.
enum KRTNTPPollMode : int32_t {
  kKRTNTPPollCustom = 0,
  kKRTNTPPollFastSync = 1,
  kKRTNTPPollExponent = 2,
};

// Reference-ID types of the requests.
enum KRTNTPRefIdType : int32_t {
  kKRTNTPRefIdClock = 0,
  kKRTNTPRefIdIPv4 = 1,
  kKRTNTPRefIdMD5 = 2,
  kKRTNTPRefIdUnsynchronized = 3,
};

// Fields with a plain locked getter and setter, in record order. The version
// (getter only), the server address and the key table sit between them and
// are handled by hand. `fastSyncPhase` is live: the service reports it, and
// copies clear it so that an edited copy never claims a phase.
#define KRT_NTP_POLL_FIELDS(X)                                              \
  X(uint8_t, stratum, Stratum, 12)                                          \
  X(int32_t, pollMode, PollMode, kKRTNTPPollExponent)                       \
  X(uint8_t, pollExponent, PollExponent, 4)                                 \
  X(uint16_t, customIntervalMs, CustomIntervalMs, 1000)                     \
  X(bool, fastSyncPhase, FastSyncPhase, false)                              \
  X(uint16_t, fastSyncIntervalMs, FastSyncIntervalMs, 100)                  \
  X(uint16_t, fastSyncDefaultIntervalSecs, FastSyncDefaultIntervalSecs, 15) \
  X(uint16_t, fastSyncDurationSecs, FastSyncDurationSecs, 50)               \
  X(uint8_t, fastSyncTargetPercentage, FastSyncTargetPercentage, 90)

#define KRT_NTP_REQUEST_FIELDS(X)                              \
  X(int8_t, precision, Precision, -20)                         \
  X(uint32_t, rootDelay, RootDelay, 1000)                      \
  X(uint32_t, rootDispersion, RootDispersion, 10000)           \
  X(int32_t, refIdType, RefIdType, kKRTNTPRefIdUnsynchronized) \
  X(int32_t, refIdClock, RefIdClock, 5)                        \
  X(uint32_t, refId, RefId, 0)                                 \
  X(int32_t, sourcePortType, SourcePortType, 0)                \
  X(uint16_t, customSourcePort, CustomSourcePort, 1024)        \
  X(bool, authentication, Authentication, false)

// The NTP client parameters of a unit group.
class KRTNTPParams : public KRTDefClass {
 public:
  KRTNTPParams();
  // The server address is copied (none gives 0.0.0.0); a missing key table
  // gives all-zero keys. `fastSyncPhase` starts false.
  KRTNTPParams(uint8_t version, uint8_t stratum, int32_t pollMode, uint8_t pollExponent, uint16_t customIntervalMs,
               uint16_t fastSyncIntervalMs, uint16_t fastSyncDefaultIntervalSecs, uint16_t fastSyncDurationSecs,
               uint8_t fastSyncTargetPercentage, const KRTNetAddr* serverAddress, int8_t precision, uint32_t rootDelay,
               uint32_t rootDispersion, int32_t refIdType, int32_t refIdClock, uint32_t refId, int32_t sourcePortType,
               uint16_t customSourcePort, bool authentication, const NtpSymmetricKey* symmetricKeys,
               int32_t symmetricKeyId);
  KRTNTPParams(const KRTNTPParams& source);

  // Every configuration field; the address goes into this object's own one.
  void Assign(const KRTNTPParams& source);

  uint8_t GetVersion() const;
  KRT_NTP_POLL_FIELDS(KRT_FIELD_ACCESSORS)
  // Borrowed; the editor changes the server by assigning into it.
  KRTNetAddr* GetServerAddress() const;
  KRT_NTP_REQUEST_FIELDS(KRT_FIELD_ACCESSORS)
  // Copy the whole table of kNtpSymmetricKeyCount entries out or in; setting
  // none clears it.
  void GetSymmetricKeys(NtpSymmetricKey* out) const;
  void SetSymmetricKeys(const NtpSymmetricKey* table);
  int32_t GetSymmetricKeyId() const;
  void SetSymmetricKeyId(int32_t value);

  // Microseconds between two requests for the current poll mode. Exponents up
  // to 255 arrive from outside, so the product saturates instead of wrapping.
  uint64_t GetRequestIntervalUs() const;
  // The 32-bit reference ID the requests carry.
  uint32_t GetReferenceId() const;

 protected:
  ~KRTNTPParams() override;

 private:
  void CopyConfigFrom(const KRTNTPParams& source);

  uint8_t version = 4;
  KRT_NTP_POLL_FIELDS(KRT_FIELD_MEMBER)
  KRTNetAddr* const serverAddress;  // owned, never replaced
  KRT_NTP_REQUEST_FIELDS(KRT_FIELD_MEMBER)
  NtpSymmetricKey symmetricKeys[kNtpSymmetricKeyCount] = {};
  int32_t symmetricKeyId = 0;
};
