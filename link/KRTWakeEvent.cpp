#include "link/KRTWakeEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

KRTWakeEvent::KRTWakeEvent() : handle(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

KRTWakeEvent::~KRTWakeEvent() {
  if (handle >= 0) close(handle);
}

void KRTWakeEvent::Signal() {
  uint64_t one = 1;
  // A full counter already wakes the waiter; nothing else can fail here.
  if (handle >= 0) (void)!write(handle, &one, sizeof one);
}

void KRTWakeEvent::Drain() {
  uint64_t count;
  if (handle >= 0) (void)!read(handle, &count, sizeof count);
}
