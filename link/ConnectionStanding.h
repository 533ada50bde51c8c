#pragma once
// What the cap on discovered services reads of a connection, the rule that
// says when a service has fallen silent, the clock that rule reads, and the
// watch a connection tells of each change of them.
#include <atomic>
#include <cstdint>

class KRTRemoteConnection;

// The clock of a service's standing: microseconds of the steady clock, from
// an arbitrary start. The labs this program runs in step the computer's
// clock (that is what they test), and a step of the wall clock must neither
// log out a healthy service nor keep a hung one listed, so no rule of
// silence or ageing reads it. Times shown to the user stay wall-clock times.
class StandingClock {
 public:
  static int64_t NowMicros() { return source.load()(); }

 private:
  // The tests' seam (tests/support/StandingClockTestAccess.h): a clock that
  // moves only when told.
  friend class StandingClockTestAccess;
  using Source = int64_t (*)();
  static int64_t SteadyMicros();
  static std::atomic<Source> source;
};

// How long a service may stay silent (no daemon record) before it counts as
// gone: the tick ages it then, and a discovered one may give its place.
constexpr int64_t kKRTSilenceLimitMicros = 3000000;

struct ConnectionStanding {
  int32_t state = 0;
  uint8_t notDiscovered = 0;
  int64_t lastRecordMicros = 0;  // when last heard from, on the StandingClock
};

// Silent past the rule at `nowMicros`; a record stamped later than now (the
// clock stepped back) is no silence.
bool IsSilentPastLimit(int64_t lastRecordMicros, int64_t nowMicros);
// Counts toward the cap: discovered and not logged in.
bool CountsTowardCap(const ConnectionStanding& standing);
// Gives its place to a new sender once silent: counted, and no login under
// way (that is its thread's to end).
bool GivesItsPlaceWhenSilent(const ConnectionStanding& standing);
// ... and is silent past the rule at `nowMicros`.
bool MayGiveItsPlace(const ConnectionStanding& standing, int64_t nowMicros);

// Told of every change of a connection's standing, under that connection's
// lock. It may take no lock but its own, and none of the others while it
// holds that one: it is taken after every other lock.
class StandingWatch {
 public:
  virtual ~StandingWatch() = default;
  virtual void StandingChanged(const KRTRemoteConnection* connection, const ConnectionStanding& standing) = 0;
};
