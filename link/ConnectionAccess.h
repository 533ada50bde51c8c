#pragma once
// Reads of a connection that another thread may change at the same moment.
// Objects are handed out with a reference of the caller's, taken under the
// connection's lock, so that a replaced one cannot vanish while in use.
#include <string>

#include "model/KRTRef.h"

class KRTDaemon;
class KRTNetAddr;
class KRTRemoteConnection;

KRTRef<KRTDaemon> ShareDaemon(const KRTRemoteConnection* connection);
KRTRef<KRTNetAddr> ShareAddress(const KRTRemoteConnection* connection);
// The service's address text ("localhost" for loopback); empty without one.
std::string GetAddressText(const KRTRemoteConnection* connection);
// Entered by hand or restored (or a service the user said announces
// nothing): no datagram changes that.
bool IsEnteredByHand(const KRTRemoteConnection* connection);
// ... and no daemon record of it arrived since it was listed: "Unknown".
bool IsUnheardByHand(const KRTRemoteConnection* connection);
// The login user's name, copied under the connection's lock; false for an
// anonymous login.
bool GetLoginName(const KRTRemoteConnection* connection, std::string* name);
// The login user's name, or "Anonymous": the owner a group is saved with.
std::string LoginOwner(const KRTRemoteConnection* connection);
