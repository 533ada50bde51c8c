#pragma once
#include "model/KRTDefClass.h"
#include "model/KRTRef.h"

// An object a container holds (a group's parameter objects, a connection's
// daemon), taken with a reference under the container's lock, so that a
// setter on another thread cannot free it while we use it.
template <typename T, typename C>
KRTRef<T> HoldMember(const C& container, T* (C::*get)() const) {
  KRTLock hold(&container);
  return KRTRef<T>::Share((container.*get)());
}
