#pragma once
// What the Main page's status text says about discovery instead of
// "Scanning network": that a listener cannot listen (for as long as it
// cannot), or that announcements of new services are being ignored, because
// the list holds as many discovered services as it takes and none of them
// has fallen silent (for as long as that lasts).
#include <cstdint>
#include <string>

class DiscoveryNotice {
 public:
  // How long the notice stands after the last ignored announcement: 3 s of
  // ticks, the silence rule. A sender still there announces within it.
  static constexpr int kIgnoringHoldTicks = 12;

  // Every tick, whichever page is shown: how many announcements the link
  // has ignored so far.
  void OnTick(uint64_t ignoredAnnouncements);
  // The text to show, or "" for the scanning text.
  std::string Text(size_t discoveredLimit, const std::string& listenFailure) const;

 private:
  uint64_t ignoredSeen = 0;
  int holdTicksLeft = 0;
};
