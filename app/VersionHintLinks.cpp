#include "app/VersionHintLinks.h"

namespace {

constexpr char kMailScheme[] = "mailto:";

}  // namespace

std::string LinkNotOpenedNote(const std::string& url) {
  const std::string scheme = kMailScheme;
  if (url.compare(0, scheme.size(), scheme) == 0)
    return "No mail program could be started: write to " + url.substr(scheme.size()) + " yourself.";
  return "No web browser could be started: open " + url + " yourself.";
}
