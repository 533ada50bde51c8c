/*
 * Holds an NTP unit group's client settings and derives from them the request interval and the
 * reference ID that requests carry. Plain fields use the generated locked accessors, while the
 * version, the owned server address and the key table are handled by hand. Copying and Assign
 * share CopyConfigFrom, which leaves the live fast-sync phase cleared. The server address is
 * always this object's own, overwritten in place.
 */
#include "model/KRTNTPParams.h"

#include <cstring>
#include <limits>

#include "model/NTPTextForms.h"
#include "model/TimeOfDay.h"

namespace {

// 2^exponent seconds in microseconds, the largest 64-bit value when it would
// not fit.
uint64_t PowerOfTwoSecondsUs(uint32_t exponent) {
  // Example: exponent 4 gives sixteen seconds' worth of microseconds. The test asks whether the
  // left shift would push bits past the top, so large exponents return the maximum instead.
  const uint64_t second = kMicrosPerSecond;
  if (exponent >= 64 || second > (std::numeric_limits<uint64_t>::max() >> exponent))
    return std::numeric_limits<uint64_t>::max();
  return second << exponent;
}

}  // namespace

KRTNTPParams::KRTNTPParams() : KRTDefClass(kKRTClassNTPParams), serverAddress(new KRTNetAddr(kKRTAddrIPv4)) {}

KRTNTPParams::KRTNTPParams(uint8_t version, uint8_t stratum, int32_t pollMode, uint8_t pollExponent,
                           uint16_t customIntervalMs, uint16_t fastSyncIntervalMs, uint16_t fastSyncDefaultIntervalSecs,
                           uint16_t fastSyncDurationSecs, uint8_t fastSyncTargetPercentage,
                           const KRTNetAddr* serverAddress, int8_t precision, uint32_t rootDelay,
                           uint32_t rootDispersion, int32_t refIdType, int32_t refIdClock, uint32_t refId,
                           int32_t sourcePortType, uint16_t customSourcePort, bool authentication,
                           const NtpSymmetricKey* symmetricKeys, int32_t symmetricKeyId)
    : KRTDefClass(kKRTClassNTPParams),
      version(version),
      stratum(stratum),
      pollMode(pollMode),
      pollExponent(pollExponent),
      customIntervalMs(customIntervalMs),
      fastSyncIntervalMs(fastSyncIntervalMs),
      fastSyncDefaultIntervalSecs(fastSyncDefaultIntervalSecs),
      fastSyncDurationSecs(fastSyncDurationSecs),
      fastSyncTargetPercentage(fastSyncTargetPercentage),
      serverAddress(new KRTNetAddr(serverAddress)),
      precision(precision),
      rootDelay(rootDelay),
      rootDispersion(rootDispersion),
      refIdType(refIdType),
      refIdClock(refIdClock),
      refId(refId),
      sourcePortType(sourcePortType),
      customSourcePort(customSourcePort),
      authentication(authentication),
      symmetricKeyId(symmetricKeyId) {
  SetSymmetricKeys(symmetricKeys);
}

KRTNTPParams::KRTNTPParams(const KRTNTPParams& source)
    : KRTDefClass(kKRTClassNTPParams), serverAddress(new KRTNetAddr(source.GetServerAddress())) {
  CopyConfigFrom(source);
}

// The address is created with one reference and never replaced, so this drops the reference taken
// at construction.
KRTNTPParams::~KRTNTPParams() { serverAddress->Release(); }

void KRTNTPParams::Assign(const KRTNTPParams& source) {
  if (&source == this) return;
  KRTLock hold(this);
  CopyConfigFrom(source);
  // The address is copied into this object's own one, so pointers borrowed from GetServerAddress
  // stay valid.
  serverAddress->Assign(source.GetServerAddress());
}

void KRTNTPParams::CopyConfigFrom(const KRTNTPParams& source) {
  version = source.GetVersion();
  // This also copies fastSyncPhase, which the next line clears again, so a copy starts outside any
  // fast-sync phase.
  KRT_NTP_POLL_FIELDS(KRT_FIELD_COPY)
  fastSyncPhase = false;
  KRT_NTP_REQUEST_FIELDS(KRT_FIELD_COPY)
  source.GetSymmetricKeys(symmetricKeys);
  symmetricKeyId = source.GetSymmetricKeyId();
}

uint8_t KRTNTPParams::GetVersion() const {
  KRTLock hold(this);
  return version;
}

KRTNetAddr* KRTNTPParams::GetServerAddress() const {
  KRTLock hold(this);
  return serverAddress;
}

void KRTNTPParams::GetSymmetricKeys(NtpSymmetricKey* out) const {
  if (!out) return;
  KRTLock hold(this);
  // The whole table is copied, so `out` must have room for kNtpSymmetricKeyCount entries.
  std::memcpy(out, symmetricKeys, sizeof symmetricKeys);
}

void KRTNTPParams::SetSymmetricKeys(const NtpSymmetricKey* table) {
  KRTLock hold(this);
  if (table)
    std::memcpy(symmetricKeys, table, sizeof symmetricKeys);
  else
    std::memset(symmetricKeys, 0, sizeof symmetricKeys);
}

int32_t KRTNTPParams::GetSymmetricKeyId() const {
  KRTLock hold(this);
  return symmetricKeyId;
}

void KRTNTPParams::SetSymmetricKeyId(int32_t value) {
  KRTLock hold(this);
  symmetricKeyId = value;
}

uint64_t KRTNTPParams::GetRequestIntervalUs() const {
  KRTLock hold(this);
  switch (pollMode) {
    case kKRTNTPPollCustom:
      return uint64_t(customIntervalMs) * 1000;
    case kKRTNTPPollFastSync:
      // Fast sync uses the short millisecond interval only while the phase is reported; otherwise
      // it uses the default interval in seconds.
      return fastSyncPhase ? uint64_t(fastSyncIntervalMs) * 1000
                           : uint64_t(fastSyncDefaultIntervalSecs) * uint64_t(kMicrosPerSecond);
    case kKRTNTPPollExponent:
      return PowerOfTwoSecondsUs(pollExponent);
    default:
      return 0;
  }
}

uint32_t KRTNTPParams::GetReferenceId() const {
  KRTLock hold(this);
  switch (refIdType) {
    case kKRTNTPRefIdClock:
      if (refIdClock == kNTPReferenceClockCustom) return refId;
      // A named clock's text is read as a big-endian 32-bit word; the custom clock uses the stored
      // refId instead.
      return ReadBigEndian32(NTPReferenceClockName(refIdClock));
    case kKRTNTPRefIdIPv4:
    case kKRTNTPRefIdMD5:
      return refId;
    default:
      // The unsynchronized type and any unknown one carry a zero ID.
      return 0;
  }
}
