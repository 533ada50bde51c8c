#pragma once
// The clock-type and profile lists of the PTP page, which depend on the
// transmission type and, for multicast, on the profile; and the selections
// the page remembers across switches of the transmission type.
#include <vector>

// Unicast (0): "Master", "Slave", "Controller"; multicast (1): "Master",
// "Slave", and "Auto" unless the profile is Telecom G.8275.1 (2); no
// transmission type: "Master", "Slave". `profile` -1 gives the full list.
std::vector<const char*> PtpClockTypeItems(int transmission, int profile = -1);
// Unicast: "Custom", "Telecom G.8265.1", "Telecom G.8275.2", "SMPTE";
// multicast: "Custom", "Power C37.238", "Telecom G.8275.1", "SMPTE",
// "IEEE 802.1AS"; none: "Custom".
std::vector<const char*> PtpProfileItems(int transmission);

// The clock type and profile that a switch of the transmission type
// selects, and what the page remembers for the switch after it. A position
// beyond the new list selects nothing.
struct PtpTransmissionSwitch {
  int clockType;
  int profile;
  int rememberedClockType;
  int rememberedProfile;
};
// Brings back the selections remembered at the previous switch ("Slave" and
// "Custom" when none is remembered, -1) and remembers the current ones.
PtpTransmissionSwitch SwitchPtpTransmission(int rememberedClockType, int rememberedProfile, int currentClockType,
                                            int currentProfile, int transmission);

// The clock type the profile choice keeps after it rebuilds the multicast
// list: the current one when still in the list (or none), else "Slave".
int PtpClockTypeAfterProfile(int clockType, int itemCount);

// The profile the page works with. PTPv1 (version item 0) has no profiles:
// whatever the hidden choice holds counts as "Custom" (0) for the rows, the
// pages, the questions and the save.
int PtpProfileInUse(int versionItem, int profileItem);
