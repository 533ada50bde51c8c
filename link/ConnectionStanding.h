#pragma once
// What the cap on discovered services reads of a connection, the rule that
// says when a service has fallen silent, and the watch a connection tells
// of each change of them.
#include <cstdint>

class KRTRemoteConnection;

// How long a service may stay silent (no daemon record) before it counts as
// gone: the tick ages it then, and a discovered one may give its place.
constexpr int64_t kKRTSilenceLimitMicros = 3000000;

struct ConnectionStanding {
  int32_t state = 0;
  uint8_t notDiscovered = 0;
  int64_t lastRecordMicros = 0;  // the last daemon record, microseconds since 1970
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
