#pragma once
#include <cstdint>

#include "model/KRTNetAddr.h"

// 127.0.0.1: a service on the controller's own machine is known by it, and a
// connection to it is made from it.
inline bool IsIPv4Loopback(const KRTNetAddr* address) {
  static const uint8_t loopback[4] = {127, 0, 0, 1};
  return address && address->EqualsRaw(loopback, kKRTAddrIPv4);
}
