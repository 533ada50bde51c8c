#pragma once
#include <cstdint>
#include <deque>

#include "model/KRTCommandQueue.h"
#include "model/TimeOfDay.h"

class KRTDaemon;
class KRTNetAddr;
class KRTRemoteUser;
class KRTRemoteControlPendingCmd;

// Connection states; the overview row shows their names.
enum KRTConnectionState : int32_t {
  kKRTStateError = 0,
  kKRTStateUnknown = 1,
  kKRTStateOffline = 2,
  kKRTStateOnline = 3,
  kKRTStateConnecting = 4,
  kKRTStateConnected = 5,
};

// One known service: its address, its model, the user it logs in with (null
// for an anonymous login), its state and the FIFO of commands waiting to be
// sent. Everything reaches a service by queueing here; nothing is sent on the
// caller's thread.
class KRTRemoteConnection : public KRTCommandQueue {
 public:
  KRTRemoteConnection(KRTDaemon* daemon, KRTNetAddr* address, KRTRemoteUser* user,
                      uint8_t notDiscovered);

  int32_t GetState() const;
  void SetState(int32_t value);
  int32_t GetRoleFlag() const;
  uint8_t GetNotDiscovered() const;
  void SetNotDiscovered(uint8_t value);
  KRTTimeOfDay GetCreationTime() const;
  KRTTimeOfDay GetLastDaemonRecordTime() const;
  void SetLastDaemonRecordTime(const KRTTimeOfDay& value);

  // Borrowed: no reference added.
  KRTNetAddr* GetAddress() const;
  KRTRemoteUser* GetUser() const;
  KRTDaemon* GetDaemon() const;
  void SetAddress(KRTNetAddr* value);
  void SetDaemon(KRTDaemon* value);
  // The old user leaves use (in-use flag 0), the new one enters it (flag 1).
  void SetUser(KRTRemoteUser* value);

  // Appends a new command for `type` and `payload` (null allowed).
  void QueueCommand(int32_t type, KRTDefClass* payload) override;
  // Appends `command`, taking over the caller's reference.
  void QueueCommand(KRTRemoteControlPendingCmd* command);
  // The oldest command with the FIFO's reference handed to the caller, or null.
  KRTRemoteControlPendingCmd* TakePendingCommand();
  size_t GetPendingCommandCount() const;
  void ClearPendingCommands();

 protected:
  ~KRTRemoteConnection() override;

 private:
  int32_t state = kKRTStateOnline;
  int32_t roleFlag = 1;  // always set in the controller: the model only marks
  KRTNetAddr* address = nullptr;
  KRTRemoteUser* user = nullptr;
  KRTTimeOfDay creationTime;
  KRTTimeOfDay lastDaemonRecordTime;
  uint8_t notDiscovered = 0;
  KRTDaemon* daemon = nullptr;
  std::deque<KRTRemoteControlPendingCmd*> pendingCommands;
};
