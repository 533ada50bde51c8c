#pragma once
// The connect dialog's messages after a login that did not succeed.
#include <string>

// Anonymous login: the reasons that fit; a discovered service is running.
std::string AnonymousLoginFailureText(bool enteredByHand);
// Login with a user at a service entered by hand or restored.
std::string UserLoginFailureText();
// Login with a user at a discovered service, whose users were checked first.
std::string DiscoveredLoginFailureText();
