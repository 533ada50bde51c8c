/*
 * Maps priority code points to list items, and splits simulated start seconds into a UTC date and
 * time. Floor division into days feeds a civil-calendar conversion that also handles days before
 * 1970.
 */
#include "editor/SpecialPageRules.h"

#include <cstdio>

#include "model/TimeOfDay.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

constexpr int64_t kLastPickerDay = DaysFromCivil(2105, 12, 31);

struct CivilDate {
  int64_t year;
  int month, day;
};

// The date of a day since 1970-01-01, before 1970 too.
CivilDate CivilFromDays(int64_t days) {
  // Years are counted from March so that leap days fall at the end. Day 0 traces to era 4,
  // dayOfYear 306, month 1 and year 1970, which is 1970-01-01.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.year = yearOfEra + era * 400 + (date.month <= 2);
  return date;
}

// Floor division: a time of day is never negative.
int64_t DaysOf(int64_t seconds) { return seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0); }

}  // namespace

int PcpItem(int32_t pcp) {
  if (pcp < 0 || pcp >= kPcpItems) return -1;
  // Only 0 and 1 swap: code point 0 is item 1, and code point 1 is item 0.
  return pcp == 0 ? 1 : pcp == 1 ? 0 : pcp;
}

int32_t PcpOfItem(int item) { return item == 0 ? 1 : item == 1 ? 0 : item; }

UtcStart SplitUtcStart(int64_t seconds) {
  // A start of -1 second falls on day -1 (1969-12-31), 86399 seconds in, which gives hour 23,
  // minute 59.
  const int64_t days = DaysOf(seconds);
  const int64_t inDay = seconds - days * kSecondsPerDay;
  UtcStart start;
  start.dayInPicker = days >= 0 && days <= kLastPickerDay;
  if (start.dayInPicker) {
    const CivilDate date = CivilFromDays(days);
    start.year = int(date.year);
    start.month = date.month;
    start.day = date.day;
  }
  start.hour = int(inDay / 3600);
  start.minute = int(inDay % 3600 / 60);
  return start;
}

std::string UtcDateText(int64_t seconds) {
  const CivilDate date = CivilFromDays(DaysOf(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
  return text;
}
