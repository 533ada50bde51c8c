#pragma once
#include <cstdint>
#include <string>

#include "model/KRTDefClass.h"
#include "model/TimeOfDay.h"

// The counters of one statistics set, in record order (the position is the
// counter's index in the record and in the array below).
#define KRT_STATS_COUNTERS(X)      \
  X(SimulatedFailures)             \
  X(SimulatedRecoveries)           \
  X(AnnouncesSent)                 \
  X(SyncsSent)                     \
  X(FollowUpsSent)                 \
  X(RequestsSent)                  \
  X(ResponsesSent)                 \
  X(ManagementsSent)               \
  X(TransmissionRequestsSent)      \
  X(TransmissionGrantsSent)        \
  X(TransmissionDenialsSent)       \
  X(TransmissionCancelsSent)       \
  X(SpareSent)                     \
  X(AnnouncesReceived)             \
  X(SyncsReceived)                 \
  X(FollowUpsReceived)             \
  X(RequestsReceived)              \
  X(ResponsesReceived)             \
  X(ManagementsReceived)           \
  X(RogueAnnouncesReceived)        \
  X(RogueSyncsReceived)            \
  X(RogueFollowUpsReceived)        \
  X(TransmissionRequestsReceived)  \
  X(TransmissionGrantsReceived)    \
  X(TransmissionDenialsReceived)   \
  X(TransmissionCancelsReceived)   \
  X(SpareReceived)                 \
  X(RequestsTimedOut)              \
  X(ResponsesUnrelatable)          \
  X(TransmissionRequestsTimedOut)  \
  X(TransmissionGrantsUnrelatable) \
  X(SuccessfulAuthentications)     \
  X(UnknownKeyUsage)               \
  X(WrongKeyUsage)                 \
  X(FailedIntegrityChecks)

#define KRT_STATS_COUNTER_ENUM(Name) kKRTStat##Name,
enum KRTStatsCounter : int { KRT_STATS_COUNTERS(KRT_STATS_COUNTER_ENUM) kKRTStatCount };
#undef KRT_STATS_COUNTER_ENUM

// One set of traffic counters of a unit group (address resolution, NTP or
// PTP: the same class serves all three). A new set starts reset: start time
// now, everything else zero.
class KRTStats : public KRTDefClass {
 public:
  KRTStats();

  // Start time now; elapsed time, sample time and every counter zero.
  void Reset();
  // Stamps the set before it is sent: the elapsed time since the start (only
  // while the group runs) and the group's own clock as the sample time.
  void SetTimes(bool updateElapsed, int64_t seconds, int32_t microseconds);
  // Both read the other set at one moment (under its lock), then change this
  // one under its own lock.
  void CopyFrom(const KRTStats& other);
  // Adds another set into this one for a sum over groups: earlier start,
  // longer elapsed time, counters summed modulo 2^64; sample time stays.
  void Accumulate(const KRTStats& other);

  // Report sections; each ends with a blank line.
  std::string FormatMacResolution() const;
  std::string FormatNTP() const;
  std::string FormatPTP(uint64_t unitCount) const;
  std::string FormatPTPUnicast() const;
  std::string FormatMiscellaneous() const;

  KRTTimeOfDay GetStartTime() const;
  void SetStartTime(const KRTTimeOfDay& value);
  // Microseconds the group has been counting while it ran.
  uint64_t GetElapsed() const;
  void SetElapsed(uint64_t value);
  // The group's time in microseconds since 1970 when the counters were taken.
  uint64_t GetSampleTime() const;
  void SetSampleTime(uint64_t value);

  // Counter by index (record order); an index out of range reads 0 and
  // writes nothing.
  uint64_t GetCounter(KRTStatsCounter counter) const;
  void SetCounter(KRTStatsCounter counter, uint64_t value);

#define KRT_STATS_COUNTER_ACCESSORS(Name)                           \
  uint64_t Get##Name() const { return GetCounter(kKRTStat##Name); } \
  void Set##Name(uint64_t value) { SetCounter(kKRTStat##Name, value); }
  KRT_STATS_COUNTERS(KRT_STATS_COUNTER_ACCESSORS)
#undef KRT_STATS_COUNTER_ACCESSORS

 protected:
  ~KRTStats() override = default;

 private:
  struct Sample {
    KRTTimeOfDay startTime;
    uint64_t elapsed;
    uint64_t sampleTime;
    uint64_t counters[kKRTStatCount];
  };
  Sample TakeSample() const;

  KRTTimeOfDay startTime;
  uint64_t elapsed = 0;
  uint64_t sampleTime = 0;
  uint64_t counters[kKRTStatCount] = {};
};
