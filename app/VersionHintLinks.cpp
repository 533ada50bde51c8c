/*
 * Opens a link through the desktop's opener programs, started as child processes, and words the
 * note shown when none could be started.
 */
#include "app/VersionHintLinks.h"

#include <vector>

#include "app/ChildProcess.h"

namespace {

constexpr char kMailScheme[] = "mailto:";

}  // namespace

std::string LinkNotOpenedNote(const std::string& url) {
  const std::string scheme = kMailScheme;
  if (url.compare(0, scheme.size(), scheme) == 0)
    return "No mail program could be started: write to " + url.substr(scheme.size()) + " yourself.";
  return "No web browser could be started: open " + url + " yourself.";
}

bool OpenLinkOnDesktop(const std::string& url) {
  // The link goes as one argument, never through a shell.
  const std::vector<std::vector<std::string>> openers = {{"xdg-open", url}, {"gio", "open", url}};
  // xdg-open is tried first, and gio only when starting xdg-open gave no result above zero.
  for (const std::vector<std::string>& opener : openers)
    if (StartChildProcess(opener) > 0) return true;
  return false;
}
