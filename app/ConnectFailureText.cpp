/*
 * Builds the connect dialog's failure messages from shared reason lines: the three login texts
 * assemble a "Possible reasons" list for the case each fits, and ConnectFailureText swaps that
 * list for a cause this computer knows of when one is set.
 */
#include "app/ConnectFailureText.h"

#include <cerrno>
#include <cstring>

namespace {
const char kReasonsIntro[] = "Could not connect.\nPossible reasons:\n";
const char kNotRunning[] = "  - Daemon not running\n";
const char kUnreachable[] = "  - Network is unreachable\n";
const char kWrongPort[] = "  - Wrong destination port\n";
}  // namespace

// A discovered service is known to be running, so "Daemon not running" is listed only for one
// entered by hand; the anonymous case ends with the service's own setting.
std::string AnonymousLoginFailureText(bool enteredByHand) {
  std::string text = kReasonsIntro;
  if (enteredByHand) text += kNotRunning;
  return text + kUnreachable + kWrongPort + "  - Anonymous login deactivated\n";
}

std::string UserLoginFailureText() {
  return std::string(kReasonsIntro) + kNotRunning + kUnreachable + kWrongPort +
         "  - Anonymous login activated\n  - Invalid user or password\n  - User already logged in\n";
}

std::string DiscoveredLoginFailureText() { return "Could not connect.\nNetwork unreachable?"; }

std::string ConnectFailureText(const std::string& reasons, const ConnectFailureCause& cause) {
  // The causes are checked in order: a descriptor shortage beats a held port, which beats a
  // missing cipher. With shortage EMFILE and portHeld true, only the strerror text is shown; with
  // no cause set, `reasons` is returned unchanged.
  if (cause.shortage == EMFILE || cause.shortage == ENFILE)
    return std::string("Could not connect:\n") + std::strerror(cause.shortage) + ".";
  if (cause.portHeld)
    return "Could not connect:\nThe local TCP port " + std::to_string(cause.sourcePort) +
           " is still held by another connection to this service.\nTry again later, or choose another TCP source "
           "port in the preferences.";
  if (cause.noCipher)
    return "Could not connect:\nThe cipher library (libcrypto) could not be loaded,\nso the user's password cannot "
           "be sent.\nLog in anonymously, or try again once it can be loaded.";
  return reasons;
}
