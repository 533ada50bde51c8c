#pragma once
#include <cstdint>
#include <string>

// Services before 2.2 speak an older protocol: they are shown as outdated
// and get the version hint instead of the connect dialog. Patch and suffix
// play no part.
bool IsOutdatedVersion(uint8_t major, uint8_t minor);

// This program's own version as the header shows it, e.g. "2.2.4 " (an
// empty suffix after the blank).
std::string FormatProgramVersion();
