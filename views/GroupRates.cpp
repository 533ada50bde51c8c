/*
 * Turns each group's successive answers into packet rates per second. GroupRates keeps, for each
 * group it is shown, the last answer, the rates it gave and the pass it was last seen in. Call
 * Note for each group during a pass, then EndPass, which drops groups not noted in that pass and
 * starts the next one.
 */
#include "views/GroupRates.h"

#include <iterator>

#include "model/KRTUnitGroup.h"

namespace {

double PerSecond(uint64_t packets, uint64_t micros) { return micros == 0 ? 0 : double(packets) * 1e6 / double(micros); }

}  // namespace

PacketRates RatesBetween(const GroupAnswer& earlier, const GroupAnswer& later) {
  // Counters or counting time that went back mean the counting restarted, so the rates fall back
  // to the totals over the whole counting time.
  if (later.sent < earlier.sent || later.received < earlier.received || later.elapsedUs < earlier.elapsedUs)
    return {PerSecond(later.sent, later.elapsedUs), PerSecond(later.received, later.elapsedUs)};
  uint64_t micros = later.elapsedUs - earlier.elapsedUs;
  // Same counting time in both answers: the gap between their receipt times is used instead; if
  // that is zero too, PerSecond gives 0.
  if (micros == 0 && later.receivedAt > earlier.receivedAt) micros = later.receivedAt - earlier.receivedAt;
  // For example, 1,000 sent at 1 s and 2,000 sent at 2 s give 1,000 a second.
  return {PerSecond(later.sent - earlier.sent, micros), PerSecond(later.received - earlier.received, micros)};
}

PacketRates GroupRates::Note(KRTUnitGroup& group, const GroupAnswer& answer) {
  auto [at, added] = seen.try_emplace(&group);
  Seen& entry = at->second;
  if (added) entry.group = KRTRef<KRTUnitGroup>::Share(&group);
  entry.pass = pass;
  // No answer yet, or the same answer again, keeps the last rates rather than recomputing them.
  if (answer.receivedAt == 0 || answer.receivedAt == entry.last.receivedAt) return entry.rates;
  // A group's first answer has nothing to compare with, so its rates are zero.
  entry.rates = entry.last.receivedAt == 0 ? PacketRates() : RatesBetween(entry.last, answer);
  entry.last = answer;
  return entry.rates;
}

void GroupRates::EndPass() {
  // Groups not noted in this pass are erased, which also releases the reference to the group taken
  // in Note.
  for (auto at = seen.begin(); at != seen.end();) at = at->second.pass == pass ? std::next(at) : seen.erase(at);
  ++pass;
}
