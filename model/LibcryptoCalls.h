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

// Loads the library the first time (from any thread). A library that cannot
// be loaded, or lacks one of the calls, is a broken installation: the program
// ends with a message on stderr.
const LibcryptoCalls& Libcrypto();
