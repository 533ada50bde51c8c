#pragma once
// The few libcrypto calls the record cipher makes, found when a record is
// first enciphered or deciphered rather than when the program starts: loading
// and relocating the library cost every start a few milliseconds, and most
// sessions never touch a user record.
#include <openssl/evp.h>

struct LibcryptoCalls {
  decltype(&EVP_CIPHER_CTX_new) cipherContextNew;
  decltype(&EVP_CIPHER_CTX_free) cipherContextFree;
  decltype(&EVP_EncryptInit_ex) encryptInit;
  decltype(&EVP_CIPHER_CTX_set_padding) setPadding;
  decltype(&EVP_EncryptUpdate) encryptUpdate;
  decltype(&EVP_aes_128_ecb) aes128Ecb;
};

// Loads the library the first time (from any thread); null when it cannot
// be loaded (a broken installation, or no descriptor left to open it with)
// or lacks one of the calls, said once on stderr. A later call tries again:
// a descriptor may be free by then. The records that need the cipher then
// fail, and the login or file that needed them says so.
const LibcryptoCalls* Libcrypto();

// What only tests do (tests/support/ModelFileSeams.h).
class LibcryptoSeams {
 private:
  friend struct ModelFileTestAccess;
  // The next load looks for the library by this name (null: its own), as if
  // loaded for the first time.
  static void LoadNext(const char* libraryName);
};
