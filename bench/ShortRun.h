#pragma once
// The benchmarks' short mode (KRT_BENCH_SHORT=1, scripts/test): a check that
// each program runs, in the sanitized build, whose figures mean nothing.
#include <cstdlib>
#include <cstring>

// True when the short mode of the benchmarks is asked for.
inline bool BenchShortMode() {
  const char* value = std::getenv("KRT_BENCH_SHORT");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// A benchmark's fixed count of iterations, one in the short mode: a median
// of several is a figure, and the check needs none.
inline int ShortRunIterations(int iterations) { return BenchShortMode() ? 1 : iterations; }
