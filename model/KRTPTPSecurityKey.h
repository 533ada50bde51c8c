#pragma once
#include <array>
#include <cstdint>

// One IEEE 1588-2019 security key: 36 bytes with no padding, so a table of
// keys can be copied as one block.
struct KRTPTPSecurityKey {
  int32_t keyId;
  uint8_t key[32];
};
static_assert(sizeof(KRTPTPSecurityKey) == 36, "a key is 36 bytes");

constexpr int kKRTPTPSecurityKeyCount = 4;
using KRTPTPSecurityKeys = std::array<KRTPTPSecurityKey, kKRTPTPSecurityKeyCount>;
