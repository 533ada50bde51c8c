#include "model/KRTDateSimParams.h"

#include "model/KRTPTPParams.h"

namespace {

uint64_t LeapInstantAfter(int64_t seconds) { return uint64_t(GetNextQuarterStart(seconds) * kMicrosPerSecond); }

}  // namespace

KRTDateSimParams::KRTDateSimParams() : KRTDefClass(kKRTClassDateSimParams) {
  KRTTimeOfDay now;
  GetCurrentTimeOfDay(&now);
  SetSimulatedDateTime(GetNextQuarterStart(now.seconds) - 600);
}

KRTDateSimParams::KRTDateSimParams(bool active, int32_t leapSecondIndicator, int64_t simulatedDateTime)
    : KRTDefClass(kKRTClassDateSimParams),
      active(active),
      leapSecondIndicator(leapSecondIndicator),
      pendingLeapSecond(leapSecondIndicator) {
  SetSimulatedDateTime(simulatedDateTime);
}

KRTDateSimParams::KRTDateSimParams(const KRTDateSimParams& source) : KRTDefClass(kKRTClassDateSimParams) {
  CopyConfigFrom(source);
  offset = source.GetOffset();
}

void KRTDateSimParams::Assign(const KRTDateSimParams& source) {
  if (&source == this) return;
  KRTLock hold(this);
  CopyConfigFrom(source);
}

// An applied leap second is not carried over: the pending value becomes the
// configured one, and the leap instant goes back to its quarter boundary.
void KRTDateSimParams::CopyConfigFrom(const KRTDateSimParams& source) {
  active = source.GetActive();
  leapSecondIndicator = pendingLeapSecond = source.GetPendingLeapSecond();
  SetSimulatedDateTime(source.GetSimulatedDateTime());
}

bool KRTDateSimParams::GetActive() const {
  KRTLock hold(this);
  return active;
}

void KRTDateSimParams::SetActive(bool value) {
  KRTLock hold(this);
  active = value;
}

int32_t KRTDateSimParams::GetLeapSecondIndicator() const {
  KRTLock hold(this);
  return leapSecondIndicator;
}

void KRTDateSimParams::SetLeapSecondIndicator(int32_t value) {
  KRTLock hold(this);
  leapSecondIndicator = pendingLeapSecond = value;
}

int32_t KRTDateSimParams::GetPendingLeapSecond() const {
  KRTLock hold(this);
  return pendingLeapSecond;
}

int64_t KRTDateSimParams::GetSimulatedDateTime() const {
  KRTLock hold(this);
  return simulatedDateTime;
}

void KRTDateSimParams::SetSimulatedDateTime(int64_t seconds) {
  KRTLock hold(this);
  simulatedDateTime = seconds;
  leapInstant = LeapInstantAfter(seconds);
}

uint64_t KRTDateSimParams::GetLeapInstant() const {
  KRTLock hold(this);
  return leapInstant;
}

int64_t KRTDateSimParams::GetOffset() const {
  KRTLock hold(this);
  return offset;
}

void KRTDateSimParams::SetOffset(int64_t micros) {
  KRTLock hold(this);
  offset = micros;
}

void KRTDateSimParams::ApplyLeapSecond(KRTPTPParams* ptp) {
  KRTLock hold(this);
  leapInstant = uint64_t(GetCurrentTimeOfDayMicros() - offset);
  int step = pendingLeapSecond == 1 ? 1 : pendingLeapSecond == 2 ? -1 : 0;
  if (step && ptp) {
    KRTLock holdPtp(ptp);
    ptp->SetCurrentUtcOffset(uint16_t(ptp->GetCurrentUtcOffset() + step));
  } else if (step) {
    offset += step * kMicrosPerSecond;  // an inserted second sets the clock back by one
  }
  pendingLeapSecond = 0;
}

void KRTDateSimParams::GetSimulatedTime(KRTTimeOfDay* out, bool running) {
  if (!out) return;
  GetCurrentTimeOfDay(out);
  KRTLock hold(this);
  if (!active) return;
  if (!running) {
    *out = KRTTimeOfDay{simulatedDateTime, 0};
    return;
  }
  int64_t sim = ToMicroseconds(*out) - offset;
  // After an inserted second the clock would read the last second again; it
  // stands at the leap instant instead, creeping on by 1 µs per read, until
  // the simulated time has caught up.
  if (pendingLeapSecond != leapSecondIndicator && uint64_t(sim) < leapInstant) {
    ++leapInstant;
    *out = FromMicroseconds(int64_t(leapInstant));
    return;
  }
  *out = FromMicroseconds(sim);
}
