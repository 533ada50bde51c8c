#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "model/KRTClassId.h"

// Base of every model and link object: a class id, an intrusive reference
// count and a recursive lock of its own.
//
// Rules every derived class follows:
//  1. every accessor takes the object's lock (recursive, so nesting is fine);
//  2. setters store what they are given; range checks belong to the dialogs;
//  3. getters of referenced objects return a borrowed pointer (no reference);
//  4. setters of referenced objects add a reference to the new one, store it,
//     then release the old one, all under the owner's lock;
//  5. containers hold one reference per element;
//  6. a copy is independent: its own lock, count 1, deep copies of referenced
//     objects (except the unicast master list, whose entries are shared);
//  7. Assign writes under the destination's lock and reads the source under
//     the source's; a class that copies the source whole takes that copy
//     first, so both locks are never held together; addresses are copied
//     into the destination's own objects;
//  8. readers that need several consistent fields hold Lock() across them;
//  9. lock order: container before element, destination before source.
class KRTDefClass {
 public:
  KRTDefClass(const KRTDefClass&) = delete;
  KRTDefClass& operator=(const KRTDefClass&) = delete;

  void AddRef() const;
  // Deletes the object once the count reaches zero, after its lock is given back.
  void Release() const;
  void Lock() const { mutex.lock(); }
  void Unlock() const { mutex.unlock(); }
  KRTClassId GetClassId() const { return classId; }
  int32_t GetRefCount() const;

 protected:
  explicit KRTDefClass(KRTClassId id) : classId(id) {}
  // A part built inside its owner's own allocation: references to it count
  // as references to the owner, which frees both together, so that whoever
  // holds the part keeps it alive. Its lock is its own.
  KRTDefClass(KRTClassId id, const KRTDefClass* owner) : classId(id), owner(owner) {}
  virtual ~KRTDefClass() = default;

 private:
  const KRTClassId classId;
  mutable int32_t refCount = 1;
  const KRTDefClass* const owner = nullptr;
  mutable std::recursive_mutex mutex;
};

// Holds an object's lock for a scope.
class KRTLock {
 public:
  explicit KRTLock(const KRTDefClass* object) : object(object) {
    if (object) object->Lock();
  }
  ~KRTLock() {
    if (object) object->Unlock();
  }
  KRTLock(const KRTLock&) = delete;
  KRTLock& operator=(const KRTLock&) = delete;

 private:
  const KRTDefClass* object;
};

// Replaces a referenced-object member under the owner's lock (rule 4).
template <typename T>
void KRTReplaceRef(T*& member, T* value) {
  if (member == value) return;
  if (value) value->AddRef();
  T* old = member;
  member = value;
  if (old) old->Release();
}

// Releases a referenced-object member and clears it.
template <typename T>
void KRTReleaseRef(T*& member) {
  T* old = member;
  member = nullptr;
  if (old) old->Release();
}

// Empties a list of held references and releases each. Given its owner, the
// list is taken out under the owner's lock and released after the lock is
// given back.
template <typename T>
void KRTReleaseAll(std::vector<T*>& list, const KRTDefClass* owner = nullptr) {
  std::vector<T*> dropped;
  {
    KRTLock hold(owner);
    dropped.swap(list);
  }
  for (T* element : dropped) element->Release();
}

// The element at `index` of a list, borrowed; null past the end. The caller
// holds the owner's lock.
template <typename T>
T* KRTElementAt(const std::vector<T*>& list, size_t index) {
  return index < list.size() ? list[index] : nullptr;
}
