#include "model/RecordCipher.h"

#include "model/LibcryptoCalls.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

const uint8_t kRecordIV[16] = {0x5c, 0x0e, 0x9a, 0x71, 0xd3, 0xb8, 0x4f, 0x26,
                               0xe1, 0x7a, 0x08, 0xc5, 0xb9, 0x3d, 0x6f, 0x42};

// Our own choice; the service must use the same unless record.key says otherwise.
const uint8_t kDefaultRecordKey[16] = {0x4b, 0x52, 0x54, 0x2d, 0x52, 0x43, 0x2d, 0x75,
                                       0x73, 0x65, 0x72, 0x2d, 0x6b, 0x65, 0x79, 0x31};

namespace {

std::mutex keyMutex;
bool keyLoaded = false;
uint8_t recordKey[16];
RecordKeyCheck keyCheck;

// The caller holds keyMutex.
void LoadRecordKey() {
  if (keyLoaded) return;
  keyCheck = CheckRecordKeyFile(RecordKeyFilePath(), recordKey);
  if (keyCheck.state != RecordKeyState::kUsed) std::memcpy(recordKey, kDefaultRecordKey, 16);
  keyLoaded = true;
}

void CopyRecordKey(uint8_t out[16]) {
  std::lock_guard<std::mutex> hold(keyMutex);
  LoadRecordKey();
  std::memcpy(out, recordKey, 16);
}

// libcrypto failing on a fixed cipher with a key of the right length is a
// broken installation, not bad input: the step fails, and its record with
// it, rather than ever hand out bytes that were never enciphered.
bool CryptoFailed(const char* step) {
  std::fprintf(stderr, "krtrc: libcrypto failed in %s; user records cannot be enciphered\n", step);
  return false;
}

}  // namespace

AESContext::AESContext() : crypto(Libcrypto()) {
  if (crypto && !(ctx = crypto->cipherContextNew())) throw std::bad_alloc();
}

AESContext::~AESContext() {
  if (ctx) crypto->cipherContextFree(ctx);
}

bool AESContext::SetKey(const uint8_t key[16]) {
  if (!ctx) return false;  // no library: said when it was looked for
  if (crypto->encryptInit(ctx, crypto->aes128Ecb(), nullptr, key, nullptr) != 1)
    return CryptoFailed("EVP_EncryptInit_ex");
  if (crypto->setPadding(ctx, 0) != 1) return CryptoFailed("EVP_CIPHER_CTX_set_padding");
  return true;
}

bool AESContext::SetBuiltInKey() {
  uint8_t key[16];
  CopyRecordKey(key);
  return SetKey(key);
}

bool AESContext::EncryptBlock(const uint8_t in[16], uint8_t out[16]) {
  if (!ctx) return false;
  uint8_t block[16];
  int length = 0;
  if (crypto->encryptUpdate(ctx, block, &length, in, 16) != 1 || length != 16) return CryptoFailed("EVP_EncryptUpdate");
  std::memcpy(out, block, 16);
  return true;
}

bool CFB128Encipher(AESContext& aes, const uint8_t iv[16], uint8_t* data, size_t length) {
  uint8_t r[16];
  std::memcpy(r, iv, 16);
  for (size_t at = 0; at + 16 <= length; at += 16) {
    if (!aes.EncryptBlock(r, r)) return false;
    for (int i = 0; i < 16; ++i) r[i] = data[at + i] ^= r[i];  // the cipher text feeds back
  }
  return true;
}

bool CFB128Decipher(AESContext& aes, const uint8_t iv[16], uint8_t* data, size_t length) {
  uint8_t r[16], k[16];
  std::memcpy(r, iv, 16);
  for (size_t at = 0; at + 16 <= length; at += 16) {
    if (!aes.EncryptBlock(r, k)) return false;
    std::memcpy(r, data + at, 16);
    for (int i = 0; i < 16; ++i) data[at + i] ^= k[i];
  }
  return true;
}

bool EncipherUserBlock(uint8_t block[kUserBlockSize]) {
  AESContext aes;
  return aes.SetBuiltInKey() && CFB128Encipher(aes, kRecordIV, block, kUserBlockSize);
}

bool DecipherUserBlock(uint8_t block[kUserBlockSize]) {
  AESContext aes;
  return aes.SetBuiltInKey() && CFB128Decipher(aes, kRecordIV, block, kUserBlockSize);
}

bool RecordCipherAvailable() { return Libcrypto() != nullptr; }

RecordKeyCheck CurrentRecordKeyCheck() {
  std::lock_guard<std::mutex> hold(keyMutex);
  LoadRecordKey();
  return keyCheck;
}

void RecordKeySeams::Reload() {
  std::lock_guard<std::mutex> hold(keyMutex);
  keyLoaded = false;
}
