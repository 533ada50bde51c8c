#pragma once
// What an overview row shows and offers for a connection: texts from the
// model's values, and the decisions its handlers apply.
#include <cstdint>
#include <string>

constexpr size_t kKRTRowTitleCharacters = 23;

// "Error", "Unknown", "Offline", "Online", "Connecting", "Connected";
// any other value "Invalid".
std::string ConnectionStateText(int32_t state);
// "Unknown" for 0.0.0, else "major.minor.patch suffix". Texts in are model
// bytes, texts out UTF-8.
std::string FormatServiceVersion(uint8_t major, uint8_t minor, uint16_t patch, const std::string& suffix);
// "Unknown" without cores, else "8 Cores, 12% used".
std::string FormatCpu(uint8_t cores, uint8_t loadPercent);
std::string FormatRunningUnits(uint32_t units);
// "1d, 01h, 01m, 01s".
std::string FormatRuntime(uint32_t seconds);
// The host name of a discovered service, else (or while it has none) the
// address text; at most 23 characters.
std::string MakeRowTitle(bool discovered, const std::string& hostName, const std::string& addressText);

enum class KRTRowAction { kNone, kConnect, kDisconnect, kSelectPage };

// The one entry of the row's menu.
KRTRowAction RowMenuAction(int32_t state, bool enteredByHand);
// The menu button is enabled exactly when the menu offers an entry.
bool IsRowMenuEnabled(int32_t state, bool enteredByHand);
KRTRowAction RowDoubleClickAction(int32_t state, bool enteredByHand);

enum class KRTRowImage { kRedStar, kYellowStar, kOutdated, kGreenStar, kGreyStar };

KRTRowImage RowStatusImage(int32_t state, uint8_t versionMajor, uint8_t versionMinor);
