#include "app/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KRT_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KRT_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef KRT_SANITIZER_ALLOCATOR

void PrepareHeapForStart() {}

#else

namespace {

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
constexpr uintptr_t kSmallPage = 4096;
// What the start takes of the heap (about 4.5 MB), with room to spare.
constexpr int kStartHeap = 8 << 20;
// Setting any of malloc's sizes fixes the two that it otherwise raises by
// itself as large blocks are freed. They are fixed at the most it raises
// them to, so that a large buffer freed and asked for again (a paint, a big
// unit group) keeps coming from the heap instead of from fresh pages.
constexpr int kMmapThreshold = 32 << 20;
constexpr int kTrimThreshold = 2 * kMmapThreshold;
constexpr int kDefaultTopPad = 128 << 10;

uintptr_t LargePageAbove(uintptr_t address) { return (address + kLargePage) & ~(kLargePage - 1); }

// The kernel's choice reads "always [madvise] never", the one in force in
// brackets; advised memory gets large pages under the first two.
bool LargePagesOnAdvice() {
  char choice[128] = {};
  FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
  if (file == nullptr) return false;
  const bool read = std::fgets(choice, sizeof choice, file) != nullptr;
  std::fclose(file);
  return read && std::strstr(choice, "[never]") == nullptr;
}

}  // namespace

void PrepareHeapForStart() {
  if (!LargePagesOnAdvice()) return;
  if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 0 || mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 0) return;
  // The next growth of the heap takes the start's share at once, untouched.
  if (mallopt(M_TOP_PAD, kStartHeap) == 0) return;
  const uintptr_t end = uintptr_t(sbrk(0));
  const uintptr_t top = end - mallinfo2().keepcost;  // where the heap's free space begins
  uintptr_t first = LargePageAbove(end);
  if (first - end < 2 * kSmallPage) first += kLargePage;
  // The heap below the first 2 MB boundary is held for good and never used:
  // its pages stay untouched (but for the two ends of this block) and what
  // the start asks for next comes from above the boundary. The block is
  // larger than the free space, so it grows the heap by the start's share at
  // once.
  static void* const below = malloc(first - top - kSmallPage);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  if (below == nullptr) return;
  // The heap's free space begins right after the block; a large page that
  // holds any of it was touched and is left to small pages.
  if (uintptr_t(below) + malloc_usable_size(below) + 2 * sizeof(size_t) > first) first += kLargePage;
  const uintptr_t last = uintptr_t(sbrk(0)) & ~(kLargePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

#endif
#undef KRT_SANITIZER_ALLOCATOR
