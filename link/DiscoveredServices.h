#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "link/ConnectionStanding.h"

// The discovered services a remote control lists, as its cap on them needs
// them: how many count toward the cap, and which of them has been silent
// longest. Kept as services come and go: each connection taken in tells it
// of every change of its state, flag and last record (StandingWatch), so
// that a new sender past the cap is weighed without a look at any
// connection. A connection once entered by hand, or restored onto a
// discovered one, is forgotten for good: it is never counted or given up.
//
// Its lock is the last of all (see StandingWatch). Connections are borrowed:
// the remote control's list holds them while they are here.
class DiscoveredServices : public StandingWatch {
 public:
  // Takes in a connection as it is listed, unless it was entered by hand or
  // restored (false); the caller holds its lock, so that no change of it
  // comes between.
  bool Enter(const KRTRemoteConnection* connection, const ConnectionStanding& standing);
  void StandingChanged(const KRTRemoteConnection* connection, const ConnectionStanding& standing) override;
  // Gone from the list, or no discovered service any more.
  void Forget(const KRTRemoteConnection* connection);
  void Clear();

  // Those that count toward the cap.
  size_t CountTowardCap() const;
  // The one silent longest that may give its place at `nowMicros`, or null.
  const KRTRemoteConnection* LongestSilent(int64_t nowMicros) const;

 private:
  // Its part in the count and the order; the caller holds the lock.
  void Place(const KRTRemoteConnection* connection, const ConnectionStanding& standing);
  void Unplace(const KRTRemoteConnection* connection, const ConnectionStanding& standing);

  mutable std::mutex mutex;
  std::unordered_map<const KRTRemoteConnection*, ConnectionStanding> entries;
  // Those that may give their place once silent, by their last record, the
  // oldest first.
  std::set<std::pair<int64_t, const KRTRemoteConnection*>> bySilence;
  size_t counted = 0;
};
