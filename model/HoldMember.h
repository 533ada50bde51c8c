#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

#include "model/KRTDefClass.h"
#include "model/KRTRef.h"

// An object a container holds (a group's parameter objects, a connection's
// daemon, a record's nested objects), taken with a reference under the
// container's lock, so that a setter on another thread cannot free it while
// we use it. `get` is a getter of the container returning a borrowed pointer
// (a member function or anything callable with the container).
template <typename C, typename Get>
auto HoldMember(const C& container, Get get) {
  using T = std::remove_pointer_t<std::invoke_result_t<Get, const C&>>;
  KRTLock hold(&container);
  return KRTRef<T>::Share(std::invoke(get, container));
}

// The non-null elements `at(container, i)` for i below `count(container)`,
// taken in one pass under the container's lock.
template <typename C, typename Count, typename At>
auto HoldList(const C& container, Count count, At at) {
  using T = std::remove_pointer_t<std::invoke_result_t<At, const C&, size_t>>;
  KRTLock hold(&container);
  std::vector<KRTRef<T>> list;
  size_t n = size_t(std::invoke(count, container));
  list.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (T* element = std::invoke(at, container, i)) list.push_back(KRTRef<T>::Share(element));
  }
  return list;
}
