#include "app/ServiceVersion.h"

#include <cstdio>

bool IsOutdatedVersion(uint8_t major, uint8_t minor) { return major < 2 || (major == 2 && minor < 2); }

std::string FormatProgramVersion() {
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u %s", 2u, 2u, 4u, "");
  return text;
}
