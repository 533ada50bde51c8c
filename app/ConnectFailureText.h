#pragma once
// The connect dialog's messages after a login that did not succeed.
#include <cstdint>
#include <string>

// Anonymous login: the reasons that fit; a discovered service is running.
std::string AnonymousLoginFailureText(bool enteredByHand);
// Login with a user at a service entered by hand or restored.
std::string UserLoginFailureText();
// Login with a user at a discovered service, whose users were checked first.
std::string DiscoveredLoginFailureText();
// Why a login failed as far as this computer knows, which no reason of a
// service's explains: the program had no descriptor left to open its
// socket with (`shortage`: EMFILE or ENFILE, else 0), the source port
// (`sourcePort`) is still held by another connection to the service, or
// the cipher library that sends the user's password could not be loaded.
struct ConnectFailureCause {
  int shortage = 0;
  bool portHeld = false;
  uint16_t sourcePort = 0;
  bool noCipher = false;
};
// What the user is told of a failed login: `reasons` (one of the texts
// above), or the cause this computer knows of.
std::string ConnectFailureText(const std::string& reasons, const ConnectFailureCause& cause);
