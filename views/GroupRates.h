#pragma once
// Packets per second of each group of a service, from the group's own two
// last statistics answers. The answers of a service's groups come spread
// over the second (more than a second apart each, for a service of more
// groups than one second's requests can ask), so a difference of two sums
// taken at two moments would hold some groups' new answer and others' old
// one: the figure of a second is the sum of the groups' own rates instead.
#include <cstdint>
#include <unordered_map>

#include "model/KRTRef.h"

class KRTUnitGroup;

// What one group's answer gave: its totals over its three statistics sets.
struct GroupAnswer {
  uint64_t receivedAt = 0;  // steady µs when it was taken in; 0: none yet
  uint64_t sent = 0;        // packets, modulo 2^64
  uint64_t received = 0;    // packets, modulo 2^64
  uint64_t elapsedUs = 0;   // the service's counting time
};

struct PacketRates {
  double sent = 0;
  double received = 0;
};

// The rates from one answer to the next. The service's counting time
// measures them where it stands still while the group does (a stopped
// group's counters and time stand, 0); the time between the answers'
// arrivals where the service's did not move. Counters or time that went
// back were reset: the rates since the reset, over its counting time.
PacketRates RatesBetween(const GroupAnswer& earlier, const GroupAnswer& later);

// The last answer and rates of every group seen in the last pass. One pass
// reads every group once and ends with EndPass; a group no longer seen is
// forgotten.
class GroupRates {
 public:
  // The group's rates with `answer` taken in: as they were while no new
  // answer came (or for an answer of time 0, read while the next came in),
  // 0 until a group has had two.
  PacketRates Note(KRTUnitGroup& group, const GroupAnswer& answer);
  void EndPass();

 private:
  struct Seen {
    KRTRef<KRTUnitGroup> group;  // kept, so that its address is not another's
    GroupAnswer last;
    PacketRates rates;
    uint32_t pass = 0;
  };
  std::unordered_map<const KRTUnitGroup*, Seen> seen;
  uint32_t pass = 0;
};
