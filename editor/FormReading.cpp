/*
 * Readers and checks that turn the editor's field text into values. Numbers go through
 * ParseDecimal or ParseHex, with an empty text read as 0. Addresses are parsed in the requested
 * mode, and an IP address is taken from the text that matches the protocol selection. CheckNumber
 * pairs a read with the invalid-value refusal, and the ReadChecked readers are meant for text it
 * has passed. The Main page's derived values come through these same readers, so the checks and
 * the save read them alike.
 */
#include "editor/FormReading.h"

#include "common/NumberText.h"
#include "editor/UnitGroupForm.h"
#include "model/KRTUnitGroup.h"
#include "model/TimeOfDay.h"
#include "model/Utf8Text.h"

std::optional<uint64_t> ReadNumber(const std::string& text, uint64_t max) {
  return text.empty() ? std::optional<uint64_t>(0) : ParseDecimal(text, max);
}

std::optional<uint64_t> ReadHexNumber(const std::string& text, uint64_t max) {
  return text.empty() ? std::optional<uint64_t>(0) : ParseHex(text, max);
}

uint64_t ReadCheckedNumber(const std::string& text, uint64_t max) { return ReadNumber(text, max).value_or(0); }

uint64_t ReadCheckedHexNumber(const std::string& text, uint64_t max) { return ReadHexNumber(text, max).value_or(0); }

KRTRef<KRTNetAddr> ReadAddress(const std::string& text, int32_t mode) {
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text.c_str(), mode));
}

KRTRef<KRTNetAddr> ReadIpAddress(int protocol, const std::string& ipv4Text, const std::string& ipv6Text) {
  if (protocol == kProtocolItemIPv4) return ReadAddress(ipv4Text, kKRTParseIPv4);
  if (protocol == kProtocolItemIPv6) return ReadAddress(ipv6Text, kKRTParseIPv6);
  // Any other selection, IEEE 802.3 or kNoSelection, gets an IPv4 address built without text.
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(kKRTAddrIPv4));
}

std::optional<FormFailure> CheckNumber(const std::string& text, uint64_t max, bool zeroAllowed, const char* label,
                                       bool hex) {
  const std::optional<uint64_t> value = hex ? ReadHexNumber(text, max) : ReadNumber(text, max);
  // With zeroAllowed false, an empty text reads as 0 and is refused as well. With max 65535, the
  // text "70000" fails to read and is refused.
  if (!value || (!zeroAllowed && *value == 0)) return InvalidValueFailure(text, label);
  return std::nullopt;
}

std::string ReadText(const std::string& text, size_t maxBytes) { return CutUtf8ToBytes(text, maxBytes); }

// The day count times 86400 seconds per day, so leap seconds are not counted.
int64_t UtcDaySeconds(int year, int month, int day) { return DaysFromCivil(year, month, day) * 86400; }

bool IsIpProtocol(int protocol) { return protocol == kProtocolItemIPv4 || protocol == kProtocolItemIPv6; }

// The read is bounded by kMaxUnitsPerGroup before the cast, and a text that does not read becomes
// 0.
uint32_t ReadUnitCount(const MainForm& main) { return uint32_t(ReadNumber(main.units, kMaxUnitsPerGroup).value_or(0)); }

KRTRef<KRTNetAddr> ReadFirstMac(const MainForm& main) { return ReadAddress(main.firstMac, kKRTParseMAC); }

KRTRef<KRTNetAddr> ReadFirstIp(const MainForm& main) {
  return ReadIpAddress(main.protocol, main.firstIPv4, main.firstIPv6);
}
