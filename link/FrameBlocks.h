#pragma once
#include <cstdint>

// Fixed fields of frame payloads that the builder writes and the
// dispatcher reads (integers big-endian). The daemon configuration block has
// its own file, since the daemon model writes it too.

// The unit flag of an NTP details frame: set when any of its bytes is not
// zero; written as the flag in the first byte.
constexpr uint32_t kKRTUnitFlagSize = 4;

// The block after the unit's address in a PTP details frame.
struct KRTPTPUnitBlock {
  static constexpr uint32_t kSize = 40;
  static constexpr uint32_t kPortState = 0;           // low byte
  static constexpr uint32_t kSeconds = 4;             // of the port state time
  static constexpr uint32_t kMilliseconds = 8;        // its fraction, 0 to 999
  static constexpr uint32_t kPortStateValue = 12;
  static constexpr uint32_t kControlledMasters = 16;  // records after the master record
  static constexpr uint32_t kUnicastSlaves = 20;      // records after those
};
