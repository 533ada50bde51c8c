#pragma once
#include <mutex>

// A descriptor that a waiting thread polls beside its socket, so that another
// thread can end the wait at once (an eventfd). Without one (the system gave
// none, or it is closed) Signal does nothing and the waiter wakes by its
// time limit only.
//
// An event may be opened and closed again while others signal it (a
// connection's lives only while its thread runs, so that a service that is
// not logged in holds no descriptor): a signal and the close exclude each
// other, so that no signal writes to a descriptor closed, or reused by
// another file.
class KRTWakeEvent {
 public:
  // Opened at once.
  KRTWakeEvent();
  // Opened at once when `open`, else closed until Open.
  explicit KRTWakeEvent(bool open);
  ~KRTWakeEvent();
  KRTWakeEvent(const KRTWakeEvent&) = delete;
  KRTWakeEvent& operator=(const KRTWakeEvent&) = delete;

  // False when the system gave no descriptor (the waiter then wakes by its
  // time limit). Only the waiting thread opens, closes, drains and reads the
  // handle.
  bool Open();
  void Close();
  void Signal();
  // Clears the signals so far; the next poll waits again.
  void Drain();
  int GetHandle() const { return handle; }

 private:
  std::mutex signalling;
  int handle = -1;
};
