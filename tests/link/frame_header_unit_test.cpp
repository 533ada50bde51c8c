/*
 * Checks the frame header both ways: WriteFrameHeader must give the exact bytes of a hand-written
 * frame, with length and type stored high byte first. CheckFrameHeader must accept a header only
 * when its markers are intact and its stated total lies between the header size and the bytes
 * available; it then reports type and length, and on any failure it leaves both outputs unchanged.
 * Null arguments are refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "link/FrameHeader.h"

namespace {

// Disconnect frame of 12 bytes, hand-written.
const uint8_t kDisconnect[] = {0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF, 0x00, 0x0C, 0x7F, 0xA6};

TEST(FrameHeader, WritesTheLayout) {
  uint8_t header[kKRTFrameHeaderSize] = {};
  WriteFrameHeader(header, kKRTMsgDisconnect, 12);
  EXPECT_EQ(0, std::memcmp(header, kDisconnect, sizeof header));
  // 0xABCD tests byte order: the length's high byte lands at offset 8 and its low byte at 9, and
  // the type follows in bytes 10 and 11 the same way.
  WriteFrameHeader(header, kKRTMsgLeapSecondApplied, 0xABCD);
  EXPECT_EQ(header[8], 0xAB);
  EXPECT_EQ(header[9], 0xCD);
  EXPECT_EQ(header[10], 0x7F);
  EXPECT_EQ(header[11], 0xB9);
}

// One table row: a header written with `total`, with one byte optionally overwritten, checked
// against `available` bytes.
struct CheckCase {
  const char* what;
  size_t offset;       // byte to change, or past the header for none
  uint8_t value;
  uint16_t total;      // written into the length field
  size_t available;
  KRTStatus status;
};

TEST(FrameHeader, CheckTable) {
  const size_t none = 100;
  // The rows fix the order of the checks: a bad marker beats a too-long length, and a total below
  // 12 counts as a bad marker rather than as too long.
  const CheckCase cases[] = {
      {"length equals the bytes there", none, 0, 16, 16, kKRTStatusSuccess},
      {"more bytes than the frame", none, 0, 16, 40, kKRTStatusSuccess},
      {"header-only frame", none, 0, 12, 12, kKRTStatusSuccess},
      {"one byte more than there", none, 0, 17, 16, kKRTStatusMessageTooLong},
      {"largest frame, all there", none, 0, 65535, 65536, kKRTStatusSuccess},
      {"fewer bytes than a header", none, 0, 12, 11, kKRTStatusMessageTooLong},
      {"no bytes", none, 0, 12, 0, kKRTStatusMessageTooLong},
      {"start marker", 0, 0xFE, 16, 16, kKRTStatusBadFrameMagic},
      {"start marker second byte", 1, 0x00, 16, 16, kKRTStatusBadFrameMagic},
      {"magic first character", 2, 'k', 16, 16, kKRTStatusBadFrameMagic},
      {"magic last character", 5, '1', 16, 16, kKRTStatusBadFrameMagic},
      {"magic wrong and length too long", 3, 'X', 900, 16, kKRTStatusBadFrameMagic},
      {"end marker", 7, 0x7F, 16, 16, kKRTStatusBadFrameMagic},
      {"total length 0", none, 0, 0, 16, kKRTStatusBadFrameMagic},
      {"total length 11", none, 0, 11, 16, kKRTStatusBadFrameMagic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // At least one byte, so data() points at storage even in the no-bytes row and the call reports
    // too long rather than a missing buffer.
    std::vector<uint8_t> frame(std::max<size_t>(c.available, 1), 0);
    uint8_t header[kKRTFrameHeaderSize];
    WriteFrameHeader(header, kKRTMsgStatistics, c.total);
    if (c.offset < sizeof header) header[c.offset] = c.value;
    // Only the available bytes of the header are copied, so a short buffer really is short.
    std::memcpy(frame.data(), header, std::min(sizeof header, c.available));
    uint16_t type = 0x1234;
    // Length goes in as the bytes available and comes back as the frame's total.
    size_t length = c.available;
    EXPECT_EQ(CheckFrameHeader(frame.data(), &type, &length), c.status);
    if (c.status == kKRTStatusSuccess) {
      EXPECT_EQ(type, kKRTMsgStatistics);
      EXPECT_EQ(length, c.total);
    } else {
      EXPECT_EQ(type, 0x1234);  // outputs untouched on failure
      EXPECT_EQ(length, c.available);
    }
  }
}

TEST(FrameHeader, MissingArguments) {
  uint16_t type = 0;
  size_t length = sizeof kDisconnect;
  EXPECT_EQ(CheckFrameHeader(nullptr, &type, &length), kKRTStatusInvalid);
  EXPECT_EQ(CheckFrameHeader(kDisconnect, nullptr, &length), kKRTStatusInvalid);
  EXPECT_EQ(CheckFrameHeader(kDisconnect, &type, nullptr), kKRTStatusInvalid);
  EXPECT_EQ(length, sizeof kDisconnect);
}

}  // namespace
