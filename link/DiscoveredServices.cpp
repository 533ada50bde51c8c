/*
 * Keeps the cap's count and the silence order in step with the entries, all under one mutex: every
 * change takes out the stored standing's part, then puts in the new one's.
 */
#include "link/DiscoveredServices.h"

bool DiscoveredServices::Enter(const KRTRemoteConnection* connection, const ConnectionStanding& standing) {
  // Checked before the lock: a service entered by hand is never taken in.
  if (standing.notDiscovered != 0) return false;
  std::lock_guard<std::mutex> hold(mutex);
  const auto [entry, added] = entries.emplace(connection, standing);
  // A second Enter keeps the first standing and places nothing again, yet still returns true.
  if (added) Place(connection, entry->second);
  return true;
}

void DiscoveredServices::StandingChanged(const KRTRemoteConnection* connection, const ConnectionStanding& standing) {
  std::lock_guard<std::mutex> hold(mutex);
  const auto entry = entries.find(connection);
  if (entry == entries.end()) return;
  // This must come before the entry is overwritten: the set's key is the old last record, and
  // erase needs that exact pair.
  Unplace(connection, entry->second);
  // Entered by hand: no discovered service from now on, whatever its flag
  // says once it is heard again.
  if (standing.notDiscovered != 0) {
    entries.erase(entry);
    return;
  }
  entry->second = standing;
  Place(connection, standing);
}

void DiscoveredServices::Forget(const KRTRemoteConnection* connection) {
  std::lock_guard<std::mutex> hold(mutex);
  const auto entry = entries.find(connection);
  if (entry == entries.end()) return;
  Unplace(connection, entry->second);
  entries.erase(entry);
}

void DiscoveredServices::Clear() {
  std::lock_guard<std::mutex> hold(mutex);
  entries.clear();
  bySilence.clear();
  counted = 0;
}

size_t DiscoveredServices::CountTowardCap() const {
  std::lock_guard<std::mutex> hold(mutex);
  return counted;
}

const KRTRemoteConnection* DiscoveredServices::LongestSilent(int64_t nowMicros) const {
  std::lock_guard<std::mutex> hold(mutex);
  // The first is the longest silent: when it is not silent, none is.
  if (bySilence.empty() || !IsSilentPastLimit(bySilence.begin()->first, nowMicros)) return nullptr;
  return bySilence.begin()->second;
}

void DiscoveredServices::Place(const KRTRemoteConnection* connection, const ConnectionStanding& standing) {
  if (!CountsTowardCap(standing)) return;
  ++counted;
  if (GivesItsPlaceWhenSilent(standing)) bySilence.emplace(standing.lastRecordMicros, connection);
}

void DiscoveredServices::Unplace(const KRTRemoteConnection* connection, const ConnectionStanding& standing) {
  if (!CountsTowardCap(standing)) return;
  --counted;
  // A counted but connecting service has no pair in the set, so this erase does nothing.
  bySilence.erase({standing.lastRecordMicros, connection});
}
