/*
 * Supplies kernel random bytes for key material, and a once-seeded Mersenne Twister behind a mutex
 * for spreading failure times.
 */
#include "model/KRTRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <mutex>
#include <random>

void KRTRandomBytes(uint8_t* out, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = getrandom(out + done, length - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // No kernel source at all (pre-3.17 kernel): fall back to the library's device.
      std::random_device device;
      for (; done < length; ++done) out[done] = uint8_t(device());
      return;
    }
    // getrandom may return fewer bytes than asked, so the loop resumes after what has arrived.
    done += size_t(n);
  }
}

uint32_t KRTDrawFailureTime(uint32_t from, uint32_t to) {
  if (from >= to) return to;
  static std::mutex mutex;
  static std::mt19937 generator{[] {
    uint32_t seed;
    KRTRandomBytes(reinterpret_cast<uint8_t*>(&seed), sizeof seed);
    return seed;
  }()};
  uint32_t r;
  {
    std::lock_guard<std::mutex> hold(mutex);
    r = generator();
  }
  // Example: from 10 and to 40 give 10 plus r mod 30, so a value from 10 to 39.
  return from + r % (to - from);
}
