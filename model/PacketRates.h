#pragma once
// The packets a group's units sent and received, as its statistics answers
// give them, and the packets per second between two answers. The answers of
// a service's groups come spread over the second (more than a second apart
// each, for a service of more groups than one second's requests can ask),
// so a figure per second is each group's own rate, kept with the group from
// one answer to the next, never a difference of sums taken at two moments.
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
  uint64_t receivedAt = 0;  // steady µs when it was taken in; 0: none yet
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
// group's totals over its counting time; a stopped group's none.
struct PacketFigures {
  PacketAnswer last;
  PacketRates perSecond;
  // The running time of the group's statistics as of its last answer, what
  // its totals are averaged over: its counting time while it runs; while it
  // stands stopped, its counting time stands too, and the running time goes
  // on by the time between its answers. A reset, or a start, takes the
  // counting time again.
  uint64_t runningUs = 0;

  // Takes in the next answer.
  void Note(const PacketAnswer& answer);
};

// The time a group's totals are averaged over, whose counting time reads
// `elapsedUs` now: PacketFigures::runningUs, or the counting time where that
// is longer (sets written since the last answer). A stopped group's average
// thus falls as the running time grows, rather than keeping the rate it had
// when it stopped.
uint64_t AveragingTime(uint64_t elapsedUs, const PacketFigures& figures);
