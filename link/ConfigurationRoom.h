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

// How many user records fit into the daemon's configuration frame beside its
// settings block and its interfaces' records, measured with the codec; 0
// when the interfaces alone fill the frame.
size_t ConfigurationUserRoom(const KRTDaemon& daemon);
