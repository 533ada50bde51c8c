#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

#include "model/KRTDefClass.h"
#include "model/KRTRef.h"

// What a record writer holds while it writes nested records: each nested
// object is fetched under its container's lock and gets a reference before
// that lock is given back, so another thread cannot free it mid-write.

// `get(container)` returns a borrowed pointer.
template <typename C, typename Get>
auto HoldNested(const C& container, Get get) {
  using T = std::remove_pointer_t<decltype(get(container))>;
  KRTLock hold(&container);
  return KRTRef<T>::Share(get(container));
}

// The non-null elements `at(container, i)` for i below `count(container)`,
// taken in one pass under the container's lock.
template <typename C, typename Count, typename At>
auto HoldList(const C& container, Count count, At at) {
  using T = std::remove_pointer_t<decltype(at(container, size_t(0)))>;
  KRTLock hold(&container);
  std::vector<KRTRef<T>> list;
  size_t n = size_t(count(container));
  list.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (T* element = at(container, i)) list.push_back(KRTRef<T>::Share(element));
  }
  return list;
}
