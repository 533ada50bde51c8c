#pragma once
// Shows whether an operation holds one object's lock while it waits for
// another's: two threads that take the same pair the other way round would
// deadlock on such an operation.
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "model/KRTDefClass.h"

// Holds `other`'s lock while `operation` runs on a thread of its own (and
// waits for that lock), then asks from a third thread for `self`'s lock.
// True when that lock is free meanwhile. Every thread ends either way: the
// held lock is given back before anything is joined.
inline bool LockFreeWhileWaitingFor(const KRTDefClass* self, const KRTDefClass* other,
                                    const std::function<void()>& operation) {
  using namespace std::chrono_literals;
  other->Lock();
  std::thread running(operation);
  std::this_thread::sleep_for(50ms);  // time for the operation to reach the held lock
  auto probe = std::async(std::launch::async, [self] { KRTLock hold(self); });
  const bool free = probe.wait_for(2s) == std::future_status::ready;
  other->Unlock();
  running.join();
  probe.wait();
  return free;
}
