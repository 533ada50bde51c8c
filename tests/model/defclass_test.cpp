/*
 * Checks the reference-counted base class. The count starts at one, and only the last Release runs
 * the destructor, which is tallied in the shared deleted counter that each test zeroes first. The
 * tests also check that the object's lock is recursive, that concurrent AddRef/Release pairs leave
 * the count intact, and that the KRTReplaceRef/KRTReleaseRef helpers and the KRTRef handle keep
 * counts balanced.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "model/KRTDefClass.h"
#include "model/KRTRef.h"

namespace {

// Counts Probe destructor runs. Each test resets it to zero before building objects, so every
// expected value applies only to that test.
std::atomic<int> deleted{0};

class Probe : public KRTDefClass {
 public:
  Probe() : KRTDefClass(kKRTClassStats) {}
  // An accessor that locks, called while the same thread holds the lock.
  int Get() const {
    KRTLock hold(this);
    return value;
  }

 protected:
  // Protected, so code outside the class cannot delete a Probe directly: destruction happens only
  // through the Release that drops the last reference.
  ~Probe() override { ++deleted; }

 private:
  int value = 7;
};

TEST(DefClass, CountStartsAtOneAndLastReleaseDeletes) {
  deleted = 0;
  auto* p = new Probe;
  EXPECT_EQ(p->GetRefCount(), 1);
  EXPECT_EQ(p->GetClassId(), kKRTClassStats);
  p->AddRef();
  p->Release();
  EXPECT_EQ(p->GetRefCount(), 1);
  EXPECT_EQ(deleted, 0);
  p->Lock();
  EXPECT_EQ(p->Get(), 7);  // recursive: no deadlock
  p->Unlock();
  p->Release();
  EXPECT_EQ(deleted, 1);
}

TEST(DefClass, ConcurrentAddRefReleaseKeepsCount) {
  deleted = 0;
  auto* p = new Probe;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([p] {
      for (int i = 0; i < 20000; ++i) {
        p->AddRef();
        p->Release();
      }
    });
  for (auto& t : threads) t.join();
  // Eight threads each make 20000 balanced AddRef/Release pairs, so the count must return to the
  // creator's single reference. A lost update would show either here or as an early delete.
  EXPECT_EQ(p->GetRefCount(), 1);
  EXPECT_EQ(deleted, 0);
  p->Release();
  EXPECT_EQ(deleted, 1);
}

TEST(DefClass, ReplaceRefKeepsSameObjectAndSwapsOthers) {
  deleted = 0;
  Probe* member = nullptr;
  auto* a = new Probe;
  KRTReplaceRef(member, a);
  EXPECT_EQ(a->GetRefCount(), 2);
  KRTReplaceRef(member, a);  // same object: unchanged
  EXPECT_EQ(a->GetRefCount(), 2);
  a->Release();
  auto* b = new Probe;
  KRTReplaceRef(member, b);  // drops the last reference to a
  EXPECT_EQ(deleted, 1);
  b->Release();
  KRTReleaseRef(member);
  EXPECT_EQ(member, nullptr);
  EXPECT_EQ(deleted, 2);
}

TEST(DefClass, RefHandleReleasesOnScopeExit) {
  deleted = 0;
  {
    auto held = KRTRef<Probe>::Adopt(new Probe);
    KRTRef<Probe> copy = held;
    EXPECT_EQ(held->GetRefCount(), 2);
  }
  EXPECT_EQ(deleted, 1);
}

}  // namespace
