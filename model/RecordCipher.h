#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/RecordKeyFile.h"

struct evp_cipher_ctx_st;
struct LibcryptoCalls;

// AES-128 block encryption (forward direction only: CFB needs no other).
// Every step reports whether it worked: without libcrypto (it could not be
// loaded) or with a libcrypto call that fails, nothing is enciphered, and
// the caller never hands out bytes as if they had been. A failure is said
// on stderr.
class AESContext {
 public:
  AESContext();
  ~AESContext();
  AESContext(const AESContext&) = delete;
  AESContext& operator=(const AESContext&) = delete;

  bool SetKey(const uint8_t key[16]);
  // The record key: record.key in the controller's folder, else the default.
  bool SetBuiltInKey();
  // One block; `in` and `out` may be the same bytes. Needs a key first.
  bool EncryptBlock(const uint8_t in[16], uint8_t out[16]);

 private:
  const LibcryptoCalls* crypto;
  evp_cipher_ctx_st* ctx = nullptr;
};

// CFB-128 over whole blocks in place, with a fixed initialisation vector;
// false when a block could not be enciphered (the data is then unusable).
bool CFB128Encipher(AESContext& aes, const uint8_t iv[16], uint8_t* data, size_t length);
bool CFB128Decipher(AESContext& aes, const uint8_t iv[16], uint8_t* data, size_t length);

// The 80-byte user block of a user record, enciphered and deciphered in place
// with the record key and the record format's initialisation vector; false
// when the cipher is not there.
constexpr size_t kUserBlockSize = 80;
extern const uint8_t kRecordIV[16];
bool EncipherUserBlock(uint8_t block[kUserBlockSize]);
bool DecipherUserBlock(uint8_t block[kUserBlockSize]);
// Whether user records can be enciphered: the cipher library is there.
bool RecordCipherAvailable();

// The record key: the compiled-in default unless record.key replaces it.
extern const uint8_t kDefaultRecordKey[16];
// What became of record.key when the key was read (it is read once, at
// first use; this reads it if nothing did yet).
RecordKeyCheck CurrentRecordKeyCheck();

// What only tests do to the record key (tests/support/ModelFileSeams.h).
class RecordKeySeams {
 private:
  friend struct ModelFileTestAccess;
  // Reads record.key again at the next use; the program reads it once.
  static void Reload();
};
