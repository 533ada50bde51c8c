/*
 * Reads the wall clock as microseconds, from CLOCK_REALTIME or a test-set manual value, and
 * converts between microseconds and seconds-plus-microseconds times cut to whole milliseconds. It
 * also finds calendar-quarter starts in UTC.
 */
#include "model/TimeOfDay.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<bool> manual{false};
std::atomic<int64_t> manualMicros{0};

int64_t SystemMicros() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * kMicrosPerSecond + ts.tv_nsec / 1000;
}

}  // namespace

void KRTClock::UseManual(int64_t microsSinceEpoch) {
  manualMicros = microsSinceEpoch;
  manual = true;
}
void KRTClock::Advance(int64_t micros) { manualMicros += micros; }
void KRTClock::UseSystem() { manual = false; }
int64_t KRTClock::NowMicros() { return manual ? manualMicros.load() : SystemMicros(); }

int64_t ToMicroseconds(const KRTTimeOfDay& time) { return time.seconds * kMicrosPerSecond + time.microseconds; }

KRTWideMicros ToWideMicroseconds(const KRTTimeOfDay& time) {
  return KRTWideMicros(time.seconds) * kMicrosPerSecond + time.microseconds;
}

KRTTimeOfDay FromMicroseconds(int64_t micros) {
  // Division truncates toward zero, so -1 microsecond gives {0, -1}, which the step below corrects
  // to {-1, 999999}.
  KRTTimeOfDay time{micros / kMicrosPerSecond, int32_t(micros % kMicrosPerSecond)};
  if (time.microseconds < 0) {
    time.microseconds += kMicrosPerSecond;
    --time.seconds;
  }
  return time;
}

void GetCurrentTimeOfDay(KRTTimeOfDay* out) {
  if (!out) return;
  *out = FromMicroseconds(KRTClock::NowMicros());
  // Cuts to whole milliseconds: 123,456 becomes 123,000.
  out->microseconds -= out->microseconds % 1000;
}

int64_t GetCurrentTimeOfDayMicros() {
  KRTTimeOfDay now;
  GetCurrentTimeOfDay(&now);
  return ToMicroseconds(now);
}

int64_t GetNextQuarterStart(int64_t seconds) {
  time_t t = time_t(seconds);
  tm fields{};
  gmtime_r(&t, &fields);
  fields.tm_mday = 1;
  fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
  // Month index 4 (May) gives (4/3+1)*3 = 6, which is 1 July; index 10 (November) gives 12,
  // handled below.
  fields.tm_mon = (fields.tm_mon / 3 + 1) * 3;  // tm_mon 12 rolls into January of the next year
  if (fields.tm_mon == 12) {
    fields.tm_mon = 0;
    ++fields.tm_year;
  }
  return int64_t(timegm(&fields));
}

int64_t GetElapsedMicroseconds(KRTTimeOfDay* stamp) {
  if (!stamp) return 0;
  int64_t before = ToMicroseconds(*stamp);
  GetCurrentTimeOfDay(stamp);
  // The stamp is replaced before the subtraction, so consecutive calls measure back-to-back
  // intervals with no gap between them.
  return ToMicroseconds(*stamp) - before;
}
