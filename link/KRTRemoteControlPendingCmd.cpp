/*
 * Keeps a queued command's type and payload, holding a reference on the payload from construction
 * or replacement until destruction; each accessor takes the object's lock.
 */
#include "link/KRTRemoteControlPendingCmd.h"

KRTRemoteControlPendingCmd::KRTRemoteControlPendingCmd(int32_t type, KRTDefClass* payload)
    : KRTDefClass(kKRTClassRemoteControlPendingCmd), type(type) {
  KRTReplaceRef(this->payload, payload);
}

KRTRemoteControlPendingCmd::~KRTRemoteControlPendingCmd() { KRTReleaseRef(payload); }

int32_t KRTRemoteControlPendingCmd::GetType() const {
  KRTLock hold(this);
  return type;
}

KRTDefClass* KRTRemoteControlPendingCmd::GetPayload() const {
  KRTLock hold(this);
  return payload;
}

// Swapping under the lock means a concurrent GetPayload sees either the old payload or the new
// one.
void KRTRemoteControlPendingCmd::SetPayload(KRTDefClass* value) {
  KRTLock hold(this);
  KRTReplaceRef(payload, value);
}
