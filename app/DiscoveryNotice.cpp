/*
 * Keeps the discovery notice up for kIgnoringHoldTicks ticks after the count of ignored
 * announcements last changed.
 */
#include "app/DiscoveryNotice.h"

#include "app/StatusBarText.h"

void DiscoveryNotice::OnTick(uint64_t ignoredAnnouncements) {
  // Any change of the count restarts the hold. An equal count runs it down by one each tick until
  // it reaches zero, and a first tick at 0 starts no hold.
  if (ignoredAnnouncements != ignoredSeen) {
    ignoredSeen = ignoredAnnouncements;
    holdTicksLeft = kIgnoringHoldTicks;
  } else if (holdTicksLeft > 0) {
    --holdTicksLeft;
  }
}

std::string DiscoveryNotice::Text(size_t discoveredLimit, const std::string& listenFailure) const {
  // Nothing is found while a listener cannot listen: that stands first.
  if (!listenFailure.empty()) return listenFailure;
  if (holdTicksLeft > 0) return FormatDiscoveryLimitNotice(discoveredLimit);
  return std::string();
}
