#include "editor/SpecialPageRules.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr int64_t kLastPickerDay = DaysFromCivil(2105, 12, 31);

// The date of a day since 1970-01-01 (0 to kLastPickerDay).
void CivilFromDays(int64_t days, UtcStart* out) {
  days += 719468;
  const int64_t era = days / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  out->day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  out->month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  out->year = int(yearOfEra + era * 400 + (out->month <= 2));
}

}  // namespace

int PcpItem(int32_t pcp) {
  if (pcp < 0 || pcp >= kPcpItems) return -1;
  return pcp == 0 ? 1 : pcp == 1 ? 0 : pcp;
}

int32_t PcpOfItem(int item) { return item == 0 ? 1 : item == 1 ? 0 : item; }

UtcStart SplitUtcStart(int64_t seconds) {
  // Floor division: a time of day is never negative.
  int64_t days = seconds / kSecondsPerDay;
  int64_t inDay = seconds % kSecondsPerDay;
  if (inDay < 0) {
    inDay += kSecondsPerDay;
    --days;
  }
  UtcStart start;
  start.dayInPicker = days >= 0 && days <= kLastPickerDay;
  if (start.dayInPicker) CivilFromDays(days, &start);
  start.hour = int(inDay / 3600);
  start.minute = int(inDay % 3600 / 60);
  return start;
}
