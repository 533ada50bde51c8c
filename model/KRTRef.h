#pragma once
#include <utility>

// Owning handle over an intrusively counted object. The model's interface
// stays raw pointers with explicit AddRef/Release; this only keeps local
// holders from leaking a reference on an early return.
template <typename T>
class KRTRef {
 public:
  KRTRef() = default;
  // Takes over a reference the caller already holds (e.g. a fresh object).
  static KRTRef Adopt(T* object) {
    KRTRef r;
    r.object = object;
    return r;
  }
  // Adds a reference of its own.
  static KRTRef Share(T* object) {
    if (object) object->AddRef();
    return Adopt(object);
  }
  KRTRef(const KRTRef& other) : object(other.object) {
    if (object) object->AddRef();
  }
  KRTRef(KRTRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
  KRTRef& operator=(KRTRef other) noexcept {
    std::swap(object, other.object);
    return *this;
  }
  ~KRTRef() {
    if (object) object->Release();
  }

  T* get() const { return object; }
  T* operator->() const { return object; }
  T& operator*() const { return *object; }
  explicit operator bool() const { return object != nullptr; }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(object, nullptr); }

 private:
  T* object = nullptr;
};
