/*
 * Reads a connection's daemon, address, login user and hand-entry state under its lock. Objects
 * come back as shared references, so they stay alive after the lock is released.
 */
#include "link/ConnectionAccess.h"

#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRemoteUser.h"

KRTRef<KRTDaemon> ShareDaemon(const KRTRemoteConnection* connection) {
  KRTLock hold(connection);
  return KRTRef<KRTDaemon>::Share(connection->GetDaemon());
}

KRTRef<KRTNetAddr> ShareAddress(const KRTRemoteConnection* connection) {
  KRTLock hold(connection);
  return KRTRef<KRTNetAddr>::Share(connection->GetAddress());
}

std::string GetAddressText(const KRTRemoteConnection* connection) {
  KRTRef<KRTNetAddr> address = ShareAddress(connection);
  // The address reference keeps it alive while ToString runs outside the lock. No address gives an
  // empty string.
  return address ? address->ToString() : std::string();
}

// Takes no lock of its own; IsUnheardByHand calls it with the lock held, so both of its reads
// agree.
bool IsEnteredByHand(const KRTRemoteConnection* connection) { return connection->GetNotDiscovered() != 0; }

bool IsUnheardByHand(const KRTRemoteConnection* connection) {
  KRTLock hold(connection);
  return IsEnteredByHand(connection) && !connection->WasHeard();
}

bool GetLoginName(const KRTRemoteConnection* connection, std::string* name) {
  KRTLock hold(connection);
  const KRTRemoteUser* user = connection->GetUser();
  if (!user) return false;
  *name = user->GetName();
  return true;
}

std::string LoginOwner(const KRTRemoteConnection* connection) {
  std::string name;
  return GetLoginName(connection, &name) ? name : "Anonymous";
}
