#pragma once
#include <cstdint>

// The first three bytes of every MAC address the program proposes: the
// service's default unit addresses and the editor's proposed master and
// controlled-master addresses. Locally administered, so simulated units
// never pose as a vendor's hardware.
constexpr uint8_t kVendorMacPrefix[3] = {0x02, 0x4B, 0x52};
