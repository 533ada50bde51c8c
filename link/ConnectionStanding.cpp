/*
 * Holds the standing clock's source and the rules built on it: when a service counts as silent,
 * when it counts toward the cap on discovered services, and when it gives up its place.
 */
#include "link/ConnectionStanding.h"

#include <chrono>

#include "link/KRTRemoteConnection.h"
#include "link/LoginState.h"

// Starts on the steady clock; NowMicros calls whatever source is stored, so the source can be
// swapped while other threads read it.
std::atomic<StandingClock::Source> StandingClock::source{&StandingClock::SteadyMicros};

int64_t StandingClock::SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsSilentPastLimit(int64_t lastRecordMicros, int64_t nowMicros) {
  const int64_t elapsed = nowMicros - lastRecordMicros;
  // With the limit of 3000000, an elapsed 3000000 is not yet silent and 3000001 is; a negative
  // elapsed never is.
  return elapsed >= 0 && elapsed > kKRTSilenceLimitMicros;
}

bool CountsTowardCap(const ConnectionStanding& standing) {
  return standing.notDiscovered == 0 && !IsLoggedInState(standing.state);
}

bool GivesItsPlaceWhenSilent(const ConnectionStanding& standing) {
  // A connecting service still counts toward the cap but never gives up its place.
  return CountsTowardCap(standing) && standing.state != kKRTStateConnecting;
}

bool MayGiveItsPlace(const ConnectionStanding& standing, int64_t nowMicros) {
  return GivesItsPlaceWhenSilent(standing) && IsSilentPastLimit(standing.lastRecordMicros, nowMicros);
}
