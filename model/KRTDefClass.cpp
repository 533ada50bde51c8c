#include "model/KRTDefClass.h"

void KRTDefClass::AddRef() const {
  std::lock_guard<std::recursive_mutex> hold(mutex);
  ++refCount;
}

void KRTDefClass::Release() const {
  int32_t left;
  {
    std::lock_guard<std::recursive_mutex> hold(mutex);
    left = --refCount;
  }
  if (left == 0) delete this;
}

int32_t KRTDefClass::GetRefCount() const {
  std::lock_guard<std::recursive_mutex> hold(mutex);
  return refCount;
}
