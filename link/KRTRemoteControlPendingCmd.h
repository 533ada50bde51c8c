#pragma once
#include <cstdint>

#include "model/KRTDefClass.h"

// One command waiting in a connection's FIFO: a message type and the object
// its frame is built from when it is sent (so the frame shows the payload's
// state at that moment). Holds a reference to the payload for its whole life.
class KRTRemoteControlPendingCmd : public KRTDefClass {
 public:
  KRTRemoteControlPendingCmd(int32_t type, KRTDefClass* payload);

  int32_t GetType() const;
  KRTDefClass* GetPayload() const;  // borrowed
  void SetPayload(KRTDefClass* value);

 protected:
  ~KRTRemoteControlPendingCmd() override;

 private:
  int32_t type = 0x7FA4;
  KRTDefClass* payload = nullptr;
};
