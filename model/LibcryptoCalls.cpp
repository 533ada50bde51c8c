/*
 * Finds six libcrypto calls by name at run time, the first time Libcrypto() is asked, and hands
 * them out from one shared table. loadMutex guards all the state here. Load fills a local set and
 * publishes it only when all six are found. A failed load leaves loaded false, so the next call
 * tries again. The failure message is printed once, until LoadNext resets it.
 */
#include "model/LibcryptoCalls.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <cstdio>
#include <mutex>

namespace {

#define KRT_TEXT(x) #x
// The two steps expand OPENSSL_SHLIB_VERSION before stringizing, so the name carries the macro's
// value rather than its name.
#define KRT_SHLIB_NAME(version) "libcrypto.so." KRT_TEXT(version)
// The library of the headers we were built with, by the name the linker
// would have recorded.
constexpr char kLibraryName[] = KRT_SHLIB_NAME(OPENSSL_SHLIB_VERSION);
#undef KRT_SHLIB_NAME
#undef KRT_TEXT

std::mutex loadMutex;
const char* libraryName = kLibraryName;
bool loaded = false;
bool failureSaid = false;
LibcryptoCalls calls;

// The caller holds loadMutex.
void SayLoadFailed(const char* what) {
  if (failureSaid) return;
  failureSaid = true;
  const char* why = dlerror();
  std::fprintf(stderr, "krtrc: %s (%s); user records cannot be enciphered\n", what, why ? why : "unknown");
}

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

// The caller holds loadMutex.
bool Load() {
  void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    SayLoadFailed("libcrypto could not be loaded");
    return false;
  }
  LibcryptoCalls found;
  if (!Find(library, "EVP_CIPHER_CTX_new", found.cipherContextNew) ||
      !Find(library, "EVP_CIPHER_CTX_free", found.cipherContextFree) ||
      !Find(library, "EVP_EncryptInit_ex", found.encryptInit) ||
      !Find(library, "EVP_CIPHER_CTX_set_padding", found.setPadding) ||
      !Find(library, "EVP_EncryptUpdate", found.encryptUpdate) ||
      !Find(library, "EVP_aes_128_ecb", found.aes128Ecb)) {
    SayLoadFailed("libcrypto lacks a call the record cipher needs");
    dlclose(library);
    return false;
  }
  // Only a complete set replaces calls, so a caller never sees some calls found and others null.
  calls = found;
  return true;  // the library stays loaded for the program's life
}

}  // namespace

const LibcryptoCalls* Libcrypto() {
  std::lock_guard<std::mutex> hold(loadMutex);
  if (!loaded) loaded = Load();
  return loaded ? &calls : nullptr;
}

void LibcryptoSeams::LoadNext(const char* name) {
  std::lock_guard<std::mutex> hold(loadMutex);
  libraryName = name ? name : kLibraryName;
  loaded = false;
  failureSaid = false;
}
