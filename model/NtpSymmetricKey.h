#pragma once
#include <cstdint>

// One symmetric key of an NTP unit group. Five of them follow one another
// without gaps (230 bytes), so the table is copied and carried as one block.
// A key id of 0 marks an empty entry and ends the list.
struct __attribute__((packed)) NtpSymmetricKey {
  uint32_t keyId;    // host order in memory
  uint8_t keyType;   // 0 MD5, 1 SHA1, 2 AES128CMAC
  uint8_t reserved;  // 0
  uint8_t key[40];   // MD5: the key text; SHA1, AES128CMAC: the key bytes; zero-padded
};

using KRTNTPSymmetricKey = NtpSymmetricKey;

constexpr int kNtpSymmetricKeyCount = 5;
static_assert(sizeof(NtpSymmetricKey) == 46, "key record is 46 bytes, packed");
static_assert(sizeof(NtpSymmetricKey[kNtpSymmetricKeyCount]) == 230, "key table is 230 bytes");
