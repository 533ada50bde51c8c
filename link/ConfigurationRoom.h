#pragma once
// What one configuration frame (0x7FB5) can carry. A service's settings
// travel in a single frame: the settings block, the record of every user and
// those of the interfaces with a usable first address. A frame that would be
// longer cannot be sent at all, so the preferences measure the room before
// they change anything.
#include <cstddef>

class KRTDaemon;
class KRTNetIf;

// An interface without a usable first address tells the service nothing and
// stays out of the frame. The caller holds the interface's lock.
bool TravelsInConfiguration(const KRTNetIf& netIf);

// What the daemon's configuration frame leaves for users beside its
// settings block and its interfaces' records, measured with the codec.
struct ConfigurationRoom {
  bool fits = true;  // the frame can be built with no user at all
  size_t users = 0;  // how many user records fit; 0 when it does not fit
};
ConfigurationRoom MeasureConfigurationRoom(const KRTDaemon& daemon);

// How many user records fit (MeasureConfigurationRoom's users).
size_t ConfigurationUserRoom(const KRTDaemon& daemon);
