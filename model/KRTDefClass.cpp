#include "model/KRTDefClass.h"

void KRTDefClass::AddRef() const {
  if (owner) return owner->AddRef();
  std::lock_guard<std::recursive_mutex> hold(mutex);
  ++refCount;
}

void KRTDefClass::Release() const {
  // The owner may free this part with itself: nothing of it is touched after.
  if (owner) return owner->Release();
  int32_t left;
  {
    std::lock_guard<std::recursive_mutex> hold(mutex);
    left = --refCount;
  }
  if (left == 0) delete this;
}

int32_t KRTDefClass::GetRefCount() const {
  if (owner) return owner->GetRefCount();
  std::lock_guard<std::recursive_mutex> hold(mutex);
  return refCount;
}
