#pragma once
// How the editor reads a field's text into a value. A number is read whole:
// digits only (no sign, no blank), at most what its field holds; an empty
// text reads as 0. Anything else does not read, and the checks refuse it
// with the invalid-value box instead of keeping some of its bits.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/FormFailure.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

struct MainForm;

// A decimal number of at most `max`.
std::optional<uint64_t> ReadNumber(const std::string& text, uint64_t max);
// A hexadecimal number (either case) of at most `max`.
std::optional<uint64_t> ReadHexNumber(const std::string& text, uint64_t max);
// The invalid-value refusal of a field labelled `label` unless it holds a
// number of at most `max` (hexadecimal with `hex`) that, unless
// `zeroAllowed`, is not 0.
std::optional<FormFailure> CheckNumber(const std::string& text, uint64_t max, bool zeroAllowed, const char* label,
                                       bool hex = false);
// A number that must read: the checks have refused it otherwise.
uint64_t ReadCheckedNumber(const std::string& text, uint64_t max);
uint64_t ReadCheckedHexNumber(const std::string& text, uint64_t max);

// The text as an address of the mode (kKRTParseIPv4, kKRTParseIPv6,
// kKRTParseMAC): text that does not parse gives the zero address, so that
// the checks treat it as no address.
KRTRef<KRTNetAddr> ReadAddress(const std::string& text, int32_t mode);
// The IP address of a protocol selection from its IPv4 or IPv6 text; the
// zero IPv4 address for IEEE 802.3 or no selection.
KRTRef<KRTNetAddr> ReadIpAddress(int protocol, const std::string& ipv4Text, const std::string& ipv6Text);

// A text as the model keeps it: UTF-8 cut at a character boundary to its
// record field.
std::string ReadText(const std::string& text, size_t maxBytes);

// Seconds since 1970 at 00:00 UTC of a calendar day (month 1 to 12).
int64_t UtcDaySeconds(int year, int month, int day);

// Selections of the protocol choice.
constexpr int kProtocolItemIPv4 = 0;
constexpr int kProtocolItemIPv6 = 1;
constexpr int kProtocolItemIEEE8023 = 2;
bool IsIpProtocol(int protocol);

// Derived values of the Main page the checks and the save share.
uint32_t ReadUnitCount(const MainForm& main);  // 0 when it does not read
KRTRef<KRTNetAddr> ReadFirstMac(const MainForm& main);
KRTRef<KRTNetAddr> ReadFirstIp(const MainForm& main);
