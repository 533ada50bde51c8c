#pragma once
#include <cstddef>
#include <cstdint>

#include "model/KRTStatus.h"

// Every frame between the controller and a service starts with a 12-byte
// header, integers big-endian:
//   offset 0  2 bytes  start marker 0xFFFF
//   offset 2  4 bytes  magic "KRT2"
//   offset 6  2 bytes  end marker 0xFFFF
//   offset 8  2 bytes  total length of the frame, header included
//   offset 10 2 bytes  message type
// The payload follows at offset 12.
constexpr size_t kKRTFrameHeaderSize = 12;
constexpr size_t kKRTMaxFrameSize = 65535;  // what the length field can say

enum KRTMessageType : uint16_t {
  kKRTMsgNone = 0x7FA4,  // default of a pending command; never built
  kKRTMsgLogin = 0x7FA5,
  kKRTMsgDisconnect = 0x7FA6,
  kKRTMsgRequestAllUnitGroups = 0x7FA7,
  kKRTMsgUnitGroup = 0x7FA8,
  kKRTMsgRequestStatistics = 0x7FA9,
  kKRTMsgStatistics = 0x7FAA,
  kKRTMsgResetStatistics = 0x7FAB,
  kKRTMsgRequestNTPUnitDetails = 0x7FAC,
  kKRTMsgNTPUnitDetails = 0x7FAD,
  kKRTMsgRequestPortStateCounts = 0x7FAE,
  kKRTMsgPortStateCounts = 0x7FAF,
  kKRTMsgRequestPTPUnitDetails = 0x7FB0,
  kKRTMsgPTPUnitDetails = 0x7FB1,
  kKRTMsgUser = 0x7FB2,
  kKRTMsgDaemonRecord = 0x7FB3,
  kKRTMsgRequestConfiguration = 0x7FB4,
  kKRTMsgConfiguration = 0x7FB5,
  kKRTMsgStartUnitGroup = 0x7FB6,
  kKRTMsgStopUnitGroup = 0x7FB7,
  kKRTMsgDeleteUnitGroup = 0x7FB8,
  kKRTMsgLeapSecondApplied = 0x7FB9,
};

// The commands that change what a service does or holds, which only the
// user gives (the program's own requests, its goodbye and the answers to the
// service's questions are not): a connection that ends before the service's
// system took them says how many did not reach it.
inline bool IsUserCommand(int32_t type) {
  switch (type) {
    case kKRTMsgUnitGroup:
    case kKRTMsgResetStatistics:
    case kKRTMsgConfiguration:
    case kKRTMsgStartUnitGroup:
    case kKRTMsgStopUnitGroup:
    case kKRTMsgDeleteUnitGroup: return true;
    default: return false;
  }
}

// Checks the header at the start of `buffer`, of which `*length` bytes are
// there. On success sets `*type` and replaces `*length` by the frame's total
// length. Otherwise changes neither and gives
//   kKRTStatusInvalid         an argument is missing;
//   kKRTStatusMessageTooLong  fewer bytes are there than the header or the
//                             frame needs (wait for more);
//   kKRTStatusBadFrameMagic   a marker or the magic is wrong, or the total
//                             length is shorter than the header (discard).
KRTStatus CheckFrameHeader(const uint8_t* buffer, uint16_t* type, size_t* length);

// Writes the 12 header bytes.
void WriteFrameHeader(uint8_t* buffer, uint16_t type, uint16_t totalLength);
