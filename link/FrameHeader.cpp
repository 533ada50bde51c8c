#include "link/FrameHeader.h"

#include <cstring>

#include "model/BigEndian.h"

namespace {

// Markers and magic, the first eight bytes of every header.
constexpr uint8_t kFrameStart[8] = {0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF};

}  // namespace

KRTStatus CheckFrameHeader(const uint8_t* buffer, uint16_t* type, size_t* length) {
  if (!buffer || !type || !length) return kKRTStatusInvalid;
  if (*length < kKRTFrameHeaderSize) return kKRTStatusMessageTooLong;
  if (std::memcmp(buffer, kFrameStart, sizeof kFrameStart) != 0) return kKRTStatusBadFrameMagic;
  uint16_t total = uint16_t(GetBigEndian(buffer + 8, 2));
  // A total below the header would make the payload length wrap around.
  if (total < kKRTFrameHeaderSize) return kKRTStatusBadFrameMagic;
  if (total > *length) return kKRTStatusMessageTooLong;
  *type = uint16_t(GetBigEndian(buffer + 10, 2));
  *length = total;
  return kKRTStatusSuccess;
}

void WriteFrameHeader(uint8_t* buffer, uint16_t type, uint16_t totalLength) {
  std::memcpy(buffer, kFrameStart, sizeof kFrameStart);
  PutBigEndian(buffer + 8, totalLength, 2);
  PutBigEndian(buffer + 10, type, 2);
}
