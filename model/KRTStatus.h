#pragma once
#include <cstdint>

// Result of socket, record codec and frame operations: 0 is success.
enum KRTStatus : int32_t {
  kKRTStatusSuccess = 0,
  kKRTStatusAccessDenied = 3,
  kKRTStatusBadSocket = 4,
  kKRTStatusInvalid = 5,          // invalid argument, or a class without a record
  kKRTStatusMessageTooLong = 6,   // or a buffer shorter than the frame
  kKRTStatusTooManySockets = 8,
  kKRTStatusOutOfMemory = 9,
  kKRTStatusNoBufferSpace = 10,   // also: a record that would not fit its buffer
  kKRTStatusNotConnected = 11,
  kKRTStatusBadFrameMagic = 13,
  kKRTStatusOther = 16,
};
