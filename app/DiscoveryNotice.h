#pragma once
// What the Main page's status text says about discovery instead of
// "Scanning network": that a listener cannot listen (for as long as it
// cannot), or, once, that new services are being ignored because the list
// holds as many discovered services as it takes.
#include <cstdint>
#include <string>

class DiscoveryNotice {
 public:
  // How long the limit's notice stands: 5 s of Main-page ticks.
  static constexpr int kLimitNoticeTicks = 20;

  // One tick of the Main page, given what the link reports now: the text to
  // show, or "" for the scanning text.
  std::string OnMainPageTick(uint64_t ignoredAnnouncements, size_t discoveredLimit, const std::string& listenFailure);

 private:
  bool limitSaid = false;
  int limitTicksLeft = 0;
};
