#pragma once
#include <cstdint>

#include "model/KRTDefClass.h"
#include "model/TimeOfDay.h"

class KRTPTPParams;

// Date and leap-second simulation of a unit group: the units run on a clock
// that starts at `simulatedDateTime` and may pass a leap second at the next
// quarter boundary. The controller keeps that clock for a running group.
//
// The leap second is kept twice: `leapSecondIndicator` as configured (0 none,
// 1 insert, 2 delete) and `pendingLeapSecond`, equal to it until the leap
// second has been applied and 0 from then on. Records carry the pending one.
class KRTDateSimParams : public KRTDefClass {
 public:
  // Off, no leap second, starting ten minutes before the next quarter.
  KRTDateSimParams();
  KRTDateSimParams(bool active, int32_t leapSecondIndicator, int64_t simulatedDateTime);
  // What a record round trip would give, plus the running offset.
  KRTDateSimParams(const KRTDateSimParams& source);

  // As the copy, but this object's running offset stays.
  void Assign(const KRTDateSimParams& source);

  bool GetActive() const;
  void SetActive(bool value);
  int32_t GetLeapSecondIndicator() const;
  // Sets the configured and the pending leap second.
  void SetLeapSecondIndicator(int32_t value);
  int32_t GetPendingLeapSecond() const;
  int64_t GetSimulatedDateTime() const;
  // Also moves the leap instant to the quarter boundary after `seconds`.
  void SetSimulatedDateTime(int64_t seconds);
  uint64_t GetLeapInstant() const;
  // Real time minus simulated time (µs) while the group runs.
  int64_t GetOffset() const;
  void SetOffset(int64_t micros);

  // The service reports the leap second of a running group: the leap instant
  // becomes the current simulated time, and the pending leap second moves
  // the PTP group's UTC offset, or, for an NTP group (no `ptp`), the
  // simulated clock itself.
  void ApplyLeapSecond(KRTPTPParams* ptp);

  // The time a group's units use: real time when inactive, the simulated
  // start while the group does not run, else the simulated clock, which never
  // runs backwards over an inserted leap second.
  void GetSimulatedTime(KRTTimeOfDay* out, bool running);

 protected:
  ~KRTDateSimParams() override = default;

 private:
  void CopyConfigFrom(const KRTDateSimParams& source);

  bool active = false;
  int32_t leapSecondIndicator = 0;
  int32_t pendingLeapSecond = 0;
  int64_t simulatedDateTime = 0;  // seconds since 1970 UTC
  uint64_t leapInstant = 0;       // µs since 1970; once applied: when it was applied
  int64_t offset = 0;
};
