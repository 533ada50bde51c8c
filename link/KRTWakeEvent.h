#pragma once

// A descriptor that a waiting thread polls beside its socket, so that another
// thread can end the wait at once (an eventfd). Without one (the system gave
// none) Signal does nothing and the waiter wakes by its time limit only.
class KRTWakeEvent {
 public:
  KRTWakeEvent();
  ~KRTWakeEvent();
  KRTWakeEvent(const KRTWakeEvent&) = delete;
  KRTWakeEvent& operator=(const KRTWakeEvent&) = delete;

  void Signal();
  // Clears the signals so far; the next poll waits again.
  void Drain();
  int GetHandle() const { return handle; }

 private:
  int handle = -1;
};
