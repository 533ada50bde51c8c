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

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar:
// days from 1 March of year 0 in 400-year eras, shifted to 1970.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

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

// The wall clock the program reads.
class KRTClock {
 public:
  static int64_t NowMicros();

 private:
  // The tests' seam (tests/support/ManualClock.h): a manual clock in place
  // of the system's, which moves only when told, so that time-driven logic
  // is tested without sleeping.
  friend struct KRTClockTestAccess;
  static void UseManual(int64_t microsSinceEpoch);
  static void Advance(int64_t micros);
  static void UseSystem();
};
