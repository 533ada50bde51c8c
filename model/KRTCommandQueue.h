#pragma once
#include <cstdint>

#include "model/KRTDefClass.h"

// What the daemon model needs of a client connection on the service side: a
// place to queue a command. The link's connection implements it, so the
// model never includes a link header.
class KRTCommandQueue : public KRTDefClass {
 public:
  // Appends a command of `type` carrying `payload` (null allowed); the
  // command holds its own reference to the payload.
  virtual void QueueCommand(int32_t type, KRTDefClass* payload) = 0;

 protected:
  using KRTDefClass::KRTDefClass;
  ~KRTCommandQueue() override = default;
};
