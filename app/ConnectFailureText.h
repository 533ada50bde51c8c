#pragma once
// The connect dialog's messages after a login that did not succeed.
#include <string>

// Anonymous login: the reasons that fit; a discovered service is running.
std::string AnonymousLoginFailureText(bool enteredByHand);
// Login with a user at a service entered by hand or restored.
std::string UserLoginFailureText();
// Login with a user at a discovered service, whose users were checked first.
std::string DiscoveredLoginFailureText();
// What the user is told of a failed login: `reasons` (one of the texts
// above), or, when the program had no descriptor left to open its socket
// with (`shortage`: EMFILE or ENFILE, else 0), that, which no reason of a
// service's explains.
std::string ConnectFailureText(const std::string& reasons, int shortage);
