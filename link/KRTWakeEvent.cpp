/*
 * Wraps a non-blocking eventfd: Signal adds one to its counter under the mutex that Open and Close
 * also take, and Drain reads it back to zero.
 */
#include "link/KRTWakeEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

KRTWakeEvent::KRTWakeEvent() : KRTWakeEvent(true) {}

KRTWakeEvent::KRTWakeEvent(bool open) {
  if (open) Open();
}

KRTWakeEvent::~KRTWakeEvent() { Close(); }

bool KRTWakeEvent::Open() {
  std::lock_guard<std::mutex> hold(signalling);
  if (handle < 0) handle = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return handle >= 0;
}

void KRTWakeEvent::Close() {
  std::lock_guard<std::mutex> hold(signalling);
  if (handle >= 0) close(handle);
  handle = -1;
}

void KRTWakeEvent::Signal() {
  uint64_t one = 1;
  std::lock_guard<std::mutex> hold(signalling);
  // A full counter already wakes the waiter; nothing else can fail here.
  if (handle >= 0) (void)!write(handle, &one, sizeof one);
}

void KRTWakeEvent::Drain() {
  uint64_t count;
  // One read clears the whole count; when nothing is signalled it fails at once.
  if (handle >= 0) (void)!read(handle, &count, sizeof count);
}
