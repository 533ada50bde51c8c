/*
 * Builds the PTP page's clock-type and profile lists for each transmission type and works out what
 * a switch of the transmission type selects. SwitchPtpTransmission brings back the positions
 * remembered at the previous switch, fitted to the new lists, and returns the current ones to be
 * remembered for the next switch. The other two helpers fall back to "Slave" (1) and to "Custom"
 * (0).
 */
#include "editor/PtpChoiceLists.h"

#include <cstddef>

std::vector<const char*> PtpClockTypeItems(int transmission, int profile) {
  switch (transmission) {
    case 0: return {"Master", "Slave", "Controller"};
    case 1:
      if (profile == 2) return {"Master", "Slave"};
      return {"Master", "Slave", "Auto"};
    default: return {"Master", "Slave"};
  }
}

std::vector<const char*> PtpProfileItems(int transmission) {
  switch (transmission) {
    case 0: return {"Custom", "Telecom G.8265.1", "Telecom G.8275.2", "SMPTE"};
    case 1: return {"Custom", "Power C37.238", "Telecom G.8275.1", "SMPTE", "IEEE 802.1AS"};
    default: return {"Custom"};
  }
}

PtpTransmissionSwitch SwitchPtpTransmission(int rememberedClockType, int rememberedProfile, int currentClockType,
                                            int currentProfile, int transmission) {
  // A position the new list lacks becomes -1. For example, profile 4 ("IEEE 802.1AS") remembered
  // on multicast and brought to unicast, whose list has 4 items, selects nothing.
  const auto within = [](int position, size_t count) { return position < int(count) ? position : -1; };
  const int clockType = rememberedClockType >= 0 ? rememberedClockType : 1;
  const int profile = rememberedProfile >= 0 ? rememberedProfile : 0;
  return {within(clockType, PtpClockTypeItems(transmission).size()),
          within(profile, PtpProfileItems(transmission).size()), currentClockType, currentProfile};
}

int PtpClockTypeAfterProfile(int clockType, int itemCount) { return clockType < itemCount ? clockType : 1; }

int PtpProfileInUse(int versionItem, int profileItem) { return versionItem == 0 ? 0 : profileItem; }
