#include "model/RecordCipher.h"

#include <openssl/evp.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "model/AppFolders.h"
#include "model/HexGroups.h"

const uint8_t kRecordIV[16] = {0x5c, 0x0e, 0x9a, 0x71, 0xd3, 0xb8, 0x4f, 0x26,
                               0xe1, 0x7a, 0x08, 0xc5, 0xb9, 0x3d, 0x6f, 0x42};

// Our own choice; the service must use the same unless record.key says otherwise.
const uint8_t kDefaultRecordKey[16] = {0x4b, 0x52, 0x54, 0x2d, 0x52, 0x43, 0x2d, 0x75,
                                       0x73, 0x65, 0x72, 0x2d, 0x6b, 0x65, 0x79, 0x31};

namespace {

std::mutex keyMutex;
bool keyLoaded = false;
uint8_t recordKey[16];

void CopyRecordKey(uint8_t out[16]) {
  std::lock_guard<std::mutex> hold(keyMutex);
  if (!keyLoaded) {
    if (!ReadRecordKeyFile(RecordKeyFilePath(), recordKey)) std::memcpy(recordKey, kDefaultRecordKey, 16);
    keyLoaded = true;
  }
  std::memcpy(out, recordKey, 16);
}

// libcrypto failing on a fixed cipher with a key of the right length is a
// broken installation, not bad input: stop rather than ever hand out bytes
// that were never enciphered.
[[noreturn]] void CryptoFailed(const char* step) {
  std::fprintf(stderr, "krtrc: libcrypto failed in %s; user records cannot be enciphered\n", step);
  std::abort();
}

}  // namespace

AESContext::AESContext() : ctx(EVP_CIPHER_CTX_new()) {
  if (!ctx) throw std::bad_alloc();
}

AESContext::~AESContext() { EVP_CIPHER_CTX_free(ctx); }

void AESContext::SetKey(const uint8_t key[16]) {
  if (EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr) != 1) CryptoFailed("EVP_EncryptInit_ex");
  if (EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) CryptoFailed("EVP_CIPHER_CTX_set_padding");
}

void AESContext::SetBuiltInKey() {
  uint8_t key[16];
  CopyRecordKey(key);
  SetKey(key);
}

void AESContext::EncryptBlock(const uint8_t in[16], uint8_t out[16]) {
  uint8_t block[16];
  int length = 0;
  if (EVP_EncryptUpdate(ctx, block, &length, in, 16) != 1 || length != 16) CryptoFailed("EVP_EncryptUpdate");
  std::memcpy(out, block, 16);
}

void CFB128Encipher(AESContext& aes, const uint8_t iv[16], uint8_t* data, size_t length) {
  uint8_t r[16];
  std::memcpy(r, iv, 16);
  for (size_t at = 0; at + 16 <= length; at += 16) {
    aes.EncryptBlock(r, r);
    for (int i = 0; i < 16; ++i) r[i] = data[at + i] ^= r[i];  // the cipher text feeds back
  }
}

void CFB128Decipher(AESContext& aes, const uint8_t iv[16], uint8_t* data, size_t length) {
  uint8_t r[16], k[16];
  std::memcpy(r, iv, 16);
  for (size_t at = 0; at + 16 <= length; at += 16) {
    aes.EncryptBlock(r, k);
    std::memcpy(r, data + at, 16);
    for (int i = 0; i < 16; ++i) data[at + i] ^= k[i];
  }
}

void EncipherUserBlock(uint8_t block[kUserBlockSize]) {
  AESContext aes;
  aes.SetBuiltInKey();
  CFB128Encipher(aes, kRecordIV, block, kUserBlockSize);
}

void DecipherUserBlock(uint8_t block[kUserBlockSize]) {
  AESContext aes;
  aes.SetBuiltInKey();
  CFB128Decipher(aes, kRecordIV, block, kUserBlockSize);
}

std::string RecordKeyFilePath() { return GetAppFolder(kFolderControllerData) + "record.key"; }

bool ReadRecordKeyFile(const std::string& path, uint8_t key[16]) {
  // One descriptor for the checks and the read, so that the file cannot be
  // swapped between them; no symbolic link, and a FIFO must not block us.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  char text[80];  // the key's line and then some: longer is no key
  ssize_t length = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 077) == 0) {  // others could read or replace it
    do {
      length = read(fd, text, sizeof text);
    } while (length < 0 && errno == EINTR);
  }
  close(fd);
  if (length < 0) return false;
  size_t end = 0;
  while (end < size_t(length) && text[end] != '\n') ++end;
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (end != 32) return false;
  for (int i = 0; i < 16; ++i) {
    int high = HexDigitValue(text[2 * i]), low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    key[i] = uint8_t(high << 4 | low);
  }
  return true;
}

void ReloadRecordKey() {
  std::lock_guard<std::mutex> hold(keyMutex);
  keyLoaded = false;
}
