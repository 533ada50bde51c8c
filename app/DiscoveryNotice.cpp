#include "app/DiscoveryNotice.h"

#include "app/StatusBarText.h"

std::string DiscoveryNotice::OnMainPageTick(uint64_t ignoredAnnouncements, size_t discoveredLimit,
                                            const std::string& listenFailure) {
  // Said once: a LAN that keeps announcing new services would otherwise keep
  // the scanning text away for good.
  if (ignoredAnnouncements > 0 && !limitSaid) {
    limitSaid = true;
    limitTicksLeft = kLimitNoticeTicks;
  }
  // Nothing is found while a listener cannot listen: that stands first.
  if (!listenFailure.empty()) return listenFailure;
  if (limitTicksLeft > 0) {
    --limitTicksLeft;
    return FormatDiscoveryLimitNotice(discoveredLimit);
  }
  return std::string();
}
