#pragma once
// The packets a group's units sent and received, as its statistics answers
// give them, the packets per second between two answers, and a group's
// statistics brought to one moment. The answers of a service's groups come
// spread over the second (more than a second apart each, for a service of
// more groups than one second's requests can ask), so the last second is
// each group's own rate, kept with the group from one answer to the next,
// never a difference of sums taken at two moments; and an average sums the
// groups' totals only once each is brought to the moment of the sum.
#include <cstdint>

class KRTStats;

// Packets sent: requests and responses of address resolution and NTP, and
// every kind of PTP message sent. Modulo 2^64.
uint64_t PacketsSent(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp);
// Packets received; unrelatable responses count for NTP and PTP, not for
// address resolution. Modulo 2^64.
uint64_t PacketsReceived(const KRTStats& addressResolution, const KRTStats& ntp, const KRTStats& ptp);

// `count` over `micros` microseconds, per second; 0 over no time.
double CountPerSecond(uint64_t count, uint64_t micros);

// What one statistics answer of a group gave.
struct PacketAnswer {
  uint64_t receivedAt = 0;  // StatisticsClock µs when it was taken in; 0: none yet
  uint64_t sent = 0;
  uint64_t received = 0;
  uint64_t elapsedUs = 0;  // the service's counting time
  bool running = true;     // the group ran, as the model had it then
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
PacketRates RatesBetween(const PacketAnswer& earlier, const PacketAnswer& later);

// A group's last answer and its rates since the answer before. Its first
// answer gives its rates since its counting began, so that a group counts
// from its first answer on (after a login, or when it is new): a running
// group's totals over its counting time; a stopped group's none. An answer
// that finds the group stopped gives none either, whatever its counters did
// since the answer before.
struct PacketFigures {
  PacketAnswer last;
  PacketRates perSecond;
  // When the group was last seen to start (StatisticsClock µs; 0: never):
  // the service resets a group's statistics as it starts it, so an answer
  // from before then is of counting that is gone.
  uint64_t startedAt = 0;

  // Takes in the next answer.
  void Note(const PacketAnswer& answer);
};

// A group's statistics as they stand at one moment: its counting time then,
// and what its counters as held are multiplied by to stand there. The sums
// over groups bring every group to one moment before they add them up, as
// the groups' answers come each at a moment of its own, a second or more
// apart: summed as they stand, the totals of some groups would be a second
// older than the longest counting time they are averaged over.
struct CountingAtMoment {
  uint64_t elapsedUs = 0;
  double scale = 1;

  double Counter(uint64_t held) const { return double(held) * scale; }
};

// Brings a group whose sets hold `heldElapsedUs` of counting time to
// `momentUs` (StatisticsClock µs), `running` as the model has the group
// now:
// - a group that ran at its last answer and runs now counts on from that
//   answer at its own rate, its counters over its counting time;
// - a group started since its last answer was reset by the service as it
//   started: it counts from its start at the rate its counters held give
//   over their counting time;
// - a stopped group, one without an answer and sets written since the
//   answer (a reset) stand as they are held.
CountingAtMoment BringToMoment(uint64_t heldElapsedUs, const PacketFigures& figures, bool running, uint64_t momentUs);

// The group's packets in the last second: its rates between its two last
// answers while it runs (for a group started since its last answer, the
// rate that answer held), none once the model knows it stopped.
PacketRates LastSecond(const PacketFigures& figures, bool running);
