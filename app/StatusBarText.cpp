/*
 * Builds the main window's one-line status texts by joining strings, with a fixed buffer only for
 * the overview; each function stands alone and keeps no state.
 */
#include "app/StatusBarText.h"

#include <cstdio>

namespace {
const char kScanning[] = "Scanning network";
}  // namespace

std::string NextScanningText(const std::string& current) {
  // Any text without the prefix, or already at the limit, starts again: the 16-character prefix
  // gains one dot per call up to 27 characters (eleven dots), and the call after that gives the
  // bare prefix.
  if (current.compare(0, sizeof kScanning - 1, kScanning) != 0 || current.size() >= kKRTScanningTextLimit)
    return kScanning;
  return current + ".";
}

std::string FormatFoundDaemons(size_t count) { return "Found KRT Daemons (" + std::to_string(count) + "):"; }

std::string FormatServiceStatus(bool anonymous, const std::string& loginName, const std::string& addressText,
                                const std::string& runtimeText, const std::string& unitsText) {
  return (anonymous ? std::string("Anonymous") : loginName) + "@" + addressText +
         " --- Runtime: " + runtimeText + " --- Simulated Units: " + unitsText;
}

std::string FormatDiscoveryLimitNotice(size_t limit) {
  return "Ignoring announcements from further services: " + std::to_string(limit) +
         " services discovered, the most this program lists";
}

std::string FormatOverviewStatus(uint32_t connectedServices, uint64_t runningUnits) {
  char text[96];
  // The fixed words take 55 characters, and the two numbers at most 10 and 20 digits, so 96 bytes
  // always hold the whole text.
  std::snprintf(text, sizeof text, "Overview --- Connected Services: %u --- Simulated Units: %llu",
                connectedServices, static_cast<unsigned long long>(runningUnits));
  return text;
}
