#pragma once
// The texts of a status window's NTP part: the group's polling settings and
// what the selected unit last learnt from its server.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The values in the order of the part's rows.
enum NtpValue : int {
  kNtpPollingType,
  kNtpPollingInterval,
  kNtpAddress,
  kNtpSourcePort,
  kNtpLeap,
  kNtpVersion,
  kNtpStratum,
  kNtpPrecision,
  kNtpRootDelay,
  kNtpRootDispersion,
  kNtpReferenceId,
  kNtpValueCount
};

// A unit's server data; a zero address means no reply yet.
struct NtpServerValues {
  bool addressZero = true;
  std::string address;  // the address's text
  uint16_t port = 123;
  int32_t leapIndicator = 0;
  uint8_t version = 4;
  uint8_t stratum = 16;
  int8_t precision = 0;
  uint32_t rootDelay = 0;       // microseconds
  uint32_t rootDispersion = 0;  // microseconds
  uint32_t referenceId = 0;
};

// What the part shows, read under the group's and the unit's locks.
struct NtpUnitSnapshot {
  bool unitSelected = false;  // the selection names one of the group's units
  int32_t pollMode = 0;       // 0 custom, 1 fast sync, 2 default
  bool fastSyncPhase = false;
  uint64_t requestIntervalUs = 0;
  int32_t networkProtocol = 1;
  NtpServerValues server;
};

// Each value's text; none leaves the value as it is (the interval of an
// unknown polling mode). Texts are model bytes (a reference clock's code).
using NtpViewTexts = std::array<std::optional<std::string>, kNtpValueCount>;
NtpViewTexts FormatNtpView(const NtpUnitSnapshot& unit);

// "Custom", "Fast Sync", "Default", else "Invalid".
std::string PollingTypeText(int32_t pollMode);
// Milliseconds for a custom interval and in a fast-sync phase, whole seconds
// otherwise; none for an unknown mode.
std::optional<std::string> PollingIntervalText(int32_t pollMode, bool fastSyncPhase, uint64_t intervalUs);
// 1 "+1", 2 "-1", 3 "!", else "-".
std::string LeapText(int32_t leapIndicator);
// "Unsynchronized" for 0; a reference clock's code at stratum 0 or 1; above
// that an IPv4 address in an IPv4 group, else eight hexadecimal digits.
std::string ReferenceIdText(uint32_t referenceId, uint8_t stratum, int32_t networkProtocol);
