#pragma once
// What the main window's Connect button (or Enter in the address field) does
// with the address text, decided without a window.
#include <functional>
#include <string>

#include "model/KRTRef.h"

class KRTNetAddr;
class KRTRemoteConnection;

enum class ManualConnectAction {
  kNothing,       // no IP address, or a zero one: silently nothing
  kConnectKnown,  // the link knows the address: mark it entered by hand, run its connect action
  kAddService,    // a new service: the next tick gives it a row and its connect dialog
};

struct ManualConnect {
  ManualConnectAction action = ManualConnectAction::kNothing;
  KRTRef<KRTNetAddr> address;         // the parsed address, for kAddService
  KRTRef<KRTRemoteConnection> known;  // the link's connection, for kConnectKnown
};

// The link's connection to an address, with a reference of the caller's, or
// none.
using FindConnectionFn = std::function<KRTRef<KRTRemoteConnection>(const KRTNetAddr*)>;

// Only an IPv4 or IPv6 text names a service. The text is not tried as a MAC
// address first: a full IPv6 text would read as one.
ManualConnect DecideManualConnect(const std::string& text, const FindConnectionFn& findConnection);

// The model of a service entered by hand: version 0.0.0, anonymous login
// off, TCP port 63624, no user, marked as not discovered.
KRTRef<KRTRemoteConnection> NewManualService(KRTNetAddr* address);
