#include "link/FrameHeader.h"

#include <cstring>

namespace {

// Markers and magic, the first eight bytes of every header.
constexpr uint8_t kFrameStart[8] = {0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF};

uint16_t GetBE16(const uint8_t* in) { return uint16_t(in[0] << 8 | in[1]); }

void PutBE16(uint8_t* out, uint16_t value) {
  out[0] = uint8_t(value >> 8);
  out[1] = uint8_t(value);
}

}  // namespace

KRTStatus CheckFrameHeader(const uint8_t* buffer, uint16_t* type, size_t* length) {
  if (!buffer || !type || !length) return kKRTStatusInvalid;
  if (*length < kKRTFrameHeaderSize) return kKRTStatusMessageTooLong;
  if (std::memcmp(buffer, kFrameStart, sizeof kFrameStart) != 0) return kKRTStatusBadFrameMagic;
  uint16_t total = GetBE16(buffer + 8);
  // A total below the header would make the payload length wrap around.
  if (total < kKRTFrameHeaderSize) return kKRTStatusBadFrameMagic;
  if (total > *length) return kKRTStatusMessageTooLong;
  *type = GetBE16(buffer + 10);
  *length = total;
  return kKRTStatusSuccess;
}

void WriteFrameHeader(uint8_t* buffer, uint16_t type, uint16_t totalLength) {
  std::memcpy(buffer, kFrameStart, sizeof kFrameStart);
  PutBE16(buffer + 8, totalLength);
  PutBE16(buffer + 10, type);
}
