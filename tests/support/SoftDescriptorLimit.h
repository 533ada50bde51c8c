#pragma once
// A soft limit on open descriptors for a scope, and the one before it set
// back after.
#include <sys/resource.h>

class SoftDescriptorLimit {
 public:
  explicit SoftDescriptorLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &before);
    rlimit lowered = before;
    lowered.rlim_cur = soft;
    ok = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  ~SoftDescriptorLimit() { setrlimit(RLIMIT_NOFILE, &before); }
  SoftDescriptorLimit(const SoftDescriptorLimit&) = delete;
  SoftDescriptorLimit& operator=(const SoftDescriptorLimit&) = delete;
  bool ok = false;

  // A soft limit below the hard one for a program to start with: none where
  // the hard limit leaves too few descriptors below it (0).
  static rlim_t LowerThanTheHardOne() {
    rlimit now{};
    if (getrlimit(RLIMIT_NOFILE, &now) != 0) return 0;
    const rlim_t lower = now.rlim_max / 2 < 300 ? now.rlim_max / 2 : 300;
    return lower >= 64 ? lower : 0;
  }

 private:
  rlimit before{};
};
