#pragma once
// The main window's one-line texts, composed at run time (not translated).
#include <cstdint>
#include <string>

constexpr size_t kKRTScanningTextLimit = 27;

// The Main page's text, one step on: "Scanning network" grows by one "."
// per step up to 27 characters and then starts again.
std::string NextScanningText(const std::string& current);
// "Found KRT Daemons (3):"
std::string FormatFoundDaemons(size_t count);
// A service page: "user@address --- Runtime: ... --- Simulated Units: ...",
// "Anonymous@..." for an anonymous login. All texts UTF-8.
std::string FormatServiceStatus(bool anonymous, const std::string& loginName, const std::string& addressText,
                                const std::string& runtimeText, const std::string& unitsText);
// "Ignoring announcements from further services: 1024 services discovered,
// the most this program lists"
std::string FormatDiscoveryLimitNotice(size_t limit);
// The Overview page.
std::string FormatOverviewStatus(uint32_t connectedServices, uint64_t runningUnits);
