#pragma once
#include <cstdint>

// Seconds since 1970-01-01 UTC and microseconds within the second (always a
// multiple of 1,000: the clock has millisecond resolution). Seconds are kept
// in 64 bits; only records cut them to 32.
struct KRTTimeOfDay {
  int64_t seconds = 0;
  int32_t microseconds = 0;
};

void GetCurrentTimeOfDay(KRTTimeOfDay* out);

// 00:00:00 UTC on the first day of the calendar quarter after `seconds`.
int64_t GetNextQuarterStart(int64_t seconds);

// Microseconds from the stamp to now; the stamp is then set to now.
// A missing stamp gives 0.
int64_t GetElapsedMicroseconds(KRTTimeOfDay* stamp);

// The clock seam: tests replace the system clock with a manual one that only
// moves when told, so time-driven logic is tested without sleeping.
namespace KRTClock {
void UseManual(int64_t microsSinceEpoch);
void Advance(int64_t micros);
void UseSystem();
int64_t NowMicros();
}  // namespace KRTClock
