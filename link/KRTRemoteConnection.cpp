#include "link/KRTRemoteConnection.h"

#include <utility>

#include "link/KRTConnectionRecord.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRemoteUser.h"

KRTRemoteConnection::KRTRemoteConnection(KRTDaemon* daemon, KRTNetAddr* address,
                                         KRTRemoteUser* user, uint8_t notDiscovered)
    : KRTCommandQueue(kKRTClassRemoteConnection), notDiscovered(notDiscovered) {
  RegisterConnectionRecord();
  SetDaemon(daemon);
  SetAddress(address);
  SetUser(user);
  GetCurrentTimeOfDay(&creationTime);
  lastDaemonRecordTime = creationTime;
}

KRTRemoteConnection::~KRTRemoteConnection() {
  SetAddress(nullptr);
  SetUser(nullptr);
  SetDaemon(nullptr);
  ClearPendingCommands();
}

int32_t KRTRemoteConnection::GetState() const {
  KRTLock hold(this);
  return state;
}

void KRTRemoteConnection::SetState(int32_t value) {
  KRTLock hold(this);
  state = value;
}

int32_t KRTRemoteConnection::GetRoleFlag() const {
  KRTLock hold(this);
  return roleFlag;
}

uint8_t KRTRemoteConnection::GetNotDiscovered() const {
  KRTLock hold(this);
  return notDiscovered;
}

void KRTRemoteConnection::SetNotDiscovered(uint8_t value) {
  KRTLock hold(this);
  notDiscovered = value;
}

KRTTimeOfDay KRTRemoteConnection::GetCreationTime() const {
  KRTLock hold(this);
  return creationTime;
}

KRTTimeOfDay KRTRemoteConnection::GetLastDaemonRecordTime() const {
  KRTLock hold(this);
  return lastDaemonRecordTime;
}

void KRTRemoteConnection::SetLastDaemonRecordTime(const KRTTimeOfDay& value) {
  KRTLock hold(this);
  lastDaemonRecordTime = value;
}

KRTNetAddr* KRTRemoteConnection::GetAddress() const {
  KRTLock hold(this);
  return address;
}

KRTRemoteUser* KRTRemoteConnection::GetUser() const {
  KRTLock hold(this);
  return user;
}

KRTDaemon* KRTRemoteConnection::GetDaemon() const {
  KRTLock hold(this);
  return daemon;
}

// The setters swap under the lock and release the old object after giving it
// back: a last release never runs inside the connection's lock.
template <typename T>
static T* Swap(const KRTDefClass* owner, T*& member, T* value) {
  if (value) value->AddRef();
  KRTLock hold(owner);
  return std::exchange(member, value);
}

template <typename T>
static void ReleaseOld(T* old) {
  if (old) old->Release();
}

void KRTRemoteConnection::SetAddress(KRTNetAddr* value) { ReleaseOld(Swap(this, address, value)); }

void KRTRemoteConnection::SetDaemon(KRTDaemon* value) { ReleaseOld(Swap(this, daemon, value)); }

void KRTRemoteConnection::SetUser(KRTRemoteUser* value) {
  KRTRemoteUser* old;
  {
    KRTLock hold(this);
    old = Swap(this, user, value);
    if (old) old->SetInUse(0);
    if (value) value->SetInUse(1);
  }
  ReleaseOld(old);
}

void KRTRemoteConnection::QueueCommand(int32_t type, KRTDefClass* payload) {
  QueueCommand(new KRTRemoteControlPendingCmd(type, payload));
}

void KRTRemoteConnection::QueueCommand(KRTRemoteControlPendingCmd* command) {
  if (!command) return;
  KRTLock hold(this);
  pendingCommands.push_back(command);
}

KRTRemoteControlPendingCmd* KRTRemoteConnection::TakePendingCommand() {
  KRTLock hold(this);
  if (pendingCommands.empty()) return nullptr;
  KRTRemoteControlPendingCmd* command = pendingCommands.front();
  pendingCommands.pop_front();
  return command;
}

size_t KRTRemoteConnection::GetPendingCommandCount() const {
  KRTLock hold(this);
  return pendingCommands.size();
}

void KRTRemoteConnection::ClearPendingCommands() {
  std::deque<KRTRemoteControlPendingCmd*> dropped;
  {
    KRTLock hold(this);
    dropped.swap(pendingCommands);
  }
  // Released outside the lock: a payload's last release may take its own lock.
  for (KRTRemoteControlPendingCmd* command : dropped) command->Release();
}
