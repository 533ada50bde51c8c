/*
 * Judges whether a service's version predates 2.2 and formats this program's own version.
 */
#include "app/ServiceVersion.h"

#include <cstdio>

#include "app/ProgramVersion.h"

// For example, 2.1 and 1.9 are outdated, while 2.2 and 3.0 are not.
bool IsOutdatedVersion(uint8_t major, uint8_t minor) { return major < 2 || (major == 2 && minor < 2); }

std::string FormatProgramVersion() {
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u %s", unsigned(KRT_VERSION_MAJOR), unsigned(KRT_VERSION_MINOR),
                unsigned(KRT_VERSION_PATCH), "");
  return text;
}
