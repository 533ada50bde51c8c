#pragma once
#include <cstdint>

// Seconds since 1970-01-01 UTC and microseconds within the second (always a
// multiple of 1,000: the clock has millisecond resolution). Seconds are kept
// in 64 bits; only records cut them to 32.
struct KRTTimeOfDay {
  int64_t seconds = 0;
  int32_t microseconds = 0;
};

constexpr int64_t kMicrosPerSecond = 1000000;

void GetCurrentTimeOfDay(KRTTimeOfDay* out);
// The same moment as microseconds since 1970.
int64_t GetCurrentTimeOfDayMicros();

// Microseconds since 1970 of a time of day: 64 bits hold any time this
// program takes from its clock; a time from outside may be anything and is
// converted to 128 bits.
int64_t ToMicroseconds(const KRTTimeOfDay& time);
__extension__ typedef __int128 KRTWideMicros;
KRTWideMicros ToWideMicroseconds(const KRTTimeOfDay& time);
// The reverse: whole seconds rounded down, microseconds 0 to 999,999.
KRTTimeOfDay FromMicroseconds(int64_t micros);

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
