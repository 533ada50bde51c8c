#include "model/LibcryptoCalls.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <cstdio>
#include <cstdlib>

namespace {

#define KRT_TEXT(x) #x
#define KRT_SHLIB_NAME(version) "libcrypto.so." KRT_TEXT(version)
// The library of the headers we were built with, by the name the linker
// would have recorded.
constexpr char kLibraryName[] = KRT_SHLIB_NAME(OPENSSL_SHLIB_VERSION);
#undef KRT_SHLIB_NAME
#undef KRT_TEXT

[[noreturn]] void LoadFailed(const char* what) {
  std::fprintf(stderr, "krtrc: %s (%s); user records cannot be enciphered\n", what, dlerror());
  std::abort();
}

template <typename Call>
void Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  if (call == nullptr) LoadFailed("libcrypto lacks a call the record cipher needs");
}

LibcryptoCalls Load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) LoadFailed("libcrypto could not be loaded");
  LibcryptoCalls calls;
  Find(library, "EVP_CIPHER_CTX_new", calls.cipherContextNew);
  Find(library, "EVP_CIPHER_CTX_free", calls.cipherContextFree);
  Find(library, "EVP_EncryptInit_ex", calls.encryptInit);
  Find(library, "EVP_CIPHER_CTX_set_padding", calls.setPadding);
  Find(library, "EVP_EncryptUpdate", calls.encryptUpdate);
  Find(library, "EVP_aes_128_ecb", calls.aes128Ecb);
  return calls;  // the library stays loaded for the program's life
}

}  // namespace

const LibcryptoCalls& Libcrypto() {
  static const LibcryptoCalls calls = Load();
  return calls;
}
