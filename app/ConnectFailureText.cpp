#include "app/ConnectFailureText.h"

#include <cerrno>
#include <cstring>

namespace {
const char kReasonsIntro[] = "Could not connect.\nPossible reasons:\n";
const char kNotRunning[] = "  - Daemon not running\n";
const char kUnreachable[] = "  - Network is unreachable\n";
const char kWrongPort[] = "  - Wrong destination port\n";
}  // namespace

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

std::string ConnectFailureText(const std::string& reasons, int shortage) {
  if (shortage != EMFILE && shortage != ENFILE) return reasons;
  return std::string("Could not connect:\n") + std::strerror(shortage) + ".";
}
