/*
 * Builds the NTP page's form from a group, and decides which reference and polling rows the page's
 * choice items show. NtpPageOfGroup reads the group's NTP parameters under one lock. It turns
 * stored numbers into choice items through StoredChoiceItem or StoredChoice, and other numbers
 * into decimal text. Fields that the stored type or mode does not use get fixed proposals.
 */
#include "editor/NtpPageValues.h"

#include <string>

#include "editor/NtpKeyText.h"
#include "editor/StoredChoice.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/NTPTextForms.h"
#include "model/TextFormat.h"
#include "model/Utf8Text.h"

namespace {

constexpr int kStratumItems = 16;
constexpr int kPrecisionItems = 21;
constexpr int kRefIdTypeItems = 4;
constexpr int kRefIdClockItems = 20;
constexpr int kSourcePortItems = 2;
constexpr int kFirstExponent = 3, kLastExponent = 10;

std::string Hex4(uint32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%04X", value);
  return text;
}

// The four bytes, most significant first, up to the first zero byte.
std::string ReferenceText(uint32_t refId) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) {
    // char(refId >> shift) keeps the low 8 bits, so shift 24 gives the most significant byte.
    const char c = char(refId >> shift);
    if (c == 0) break;
    bytes += c;
  }
  return ModelTextToUtf8(bytes);
}

// The polling choice's item; without one, the text names the exponent the
// items do not list, or the mode the choice does not know.
FormChoice PollingChoice(int32_t mode, uint8_t exponent) {
  // The custom and fast-sync modes give their mode number as the item.
  if (mode == kKRTNTPPollCustom || mode == kKRTNTPPollFastSync) return mode;
  if (mode != kKRTNTPPollExponent) return {kNoSelection, std::to_string(mode)};
  // Exponents 3 to 10 come after those items: exponent 3 gives item 2, and exponent 10 gives item
  // 9.
  if (exponent >= kFirstExponent && exponent <= kLastExponent) return exponent - 1;
  return {kNoSelection, std::to_string(exponent)};
}

}  // namespace

NtpForm NtpPageOfGroup(const KRTUnitGroup& group) {
  const int32_t protocol = group.GetNetworkProtocol();
  const KRTRef<KRTNTPParams> held = KRTRef<KRTNTPParams>::Share(group.GetNTPParams());
  const KRTNTPParams& ntp = *held;
  KRTLock hold(&ntp);  // one moment of the parameters
  NtpForm page;
  const uint8_t stratum = ntp.GetStratum();
  const int8_t precision = ntp.GetPrecision();
  // Stratum 1 is item 0. A stratum of 0 or above 16 gives no selection, and the text keeps the
  // number for the refusal.
  page.stratum = {StoredChoiceItem(int64_t(stratum) - 1, kStratumItems), std::to_string(stratum)};
  // Precision is stored as a negative number: -5 gives item 5, so items 0 to 20 cover precisions 0
  // to -20.
  page.precision = {StoredChoiceItem(-int64_t(precision), kPrecisionItems), std::to_string(precision)};
  page.rootDelay = Decimal(ntp.GetRootDelay());
  page.rootDispersion = Decimal(ntp.GetRootDispersion());
  const int32_t type = ntp.GetRefIdType();
  const int32_t clock = ntp.GetRefIdClock();
  const uint32_t refId = ntp.GetRefId();
  page.refIdType = StoredChoice(type, kRefIdTypeItems);
  page.refIdClock = StoredChoice(clock, kRefIdClockItems);
  // Stored characters are shown only for a custom reference clock; every other type gets the
  // proposal.
  const bool customClock = type == kKRTNTPRefIdClock && clock == kNTPReferenceClockCustom;
  page.refIdText = customClock ? ReferenceText(refId) : "KRT";
  page.refIdIPv4 =
      type == kKRTNTPRefIdIPv4 ? KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(refId))->ToString(true) : "172.26.0.1";
  page.refIdHex = type == kKRTNTPRefIdMD5 ? Hex4(refId) : "C0DE";
  const int32_t portType = ntp.GetSourcePortType();
  page.sourcePort = StoredChoice(portType, kSourcePortItems);
  // Source-port type 1 shows the stored custom port; any other type shows the proposal 1024.
  page.customPort = portType == 1 ? Decimal(ntp.GetCustomSourcePort()) : "1024";
  page.authentication = ntp.GetAuthentication();
  NtpKeyTable keys{};
  // Zero-initialized, so any entry the call does not write reads as empty and ends
  // FormatNtpKeyText's list.
  ntp.GetSymmetricKeys(keys.data());
  page.keys = FormatNtpKeyText(keys, page.authentication);
  // Without authentication the key id shows 0, just as the keys box then shows no keys.
  page.keyId = page.authentication ? Decimal(uint32_t(ntp.GetSymmetricKeyId())) : "0";
  const KRTNetAddr& server = *ntp.GetServerAddress();
  // A zero server address means no client simulation, and then both server fields get their
  // proposals.
  page.clientSimulation = !server.IsZero();
  page.serverIPv4 =
      protocol == kKRTProtoIPv4 && page.clientSimulation ? server.ToString(true) : std::string("172.26.0.1");
  page.serverIPv6 = protocol == kKRTProtoIPv6 && page.clientSimulation ? server.ToString(true) : std::string("2000::1");
  page.polling = PollingChoice(ntp.GetPollMode(), ntp.GetPollExponent());
  page.fastSyncInterval = Decimal(ntp.GetFastSyncIntervalMs());
  page.fastSyncDuration = Decimal(ntp.GetFastSyncDurationSecs());
  page.fastSyncPercentage = Decimal(ntp.GetFastSyncTargetPercentage());
  page.fastSyncDefaultInterval = Decimal(ntp.GetFastSyncDefaultIntervalSecs());
  page.customInterval = Decimal(ntp.GetCustomIntervalMs());
  return page;
}

NtpReferenceRows NtpReferenceVisibility(int refIdType, int refIdClock) {
  NtpReferenceRows rows;
  switch (refIdType) {
    case kKRTNTPRefIdClock:
      rows.clock = true;
      rows.text = refIdClock == kNTPReferenceClockCustom;
      break;
    case kKRTNTPRefIdIPv4: rows.ipv4 = true; break;
    case kKRTNTPRefIdMD5: rows.hash = true; break;
    default: break;  // unsynchronized, or no selection: none of them
  }
  return rows;
}

NtpPollingRows NtpPollingVisibility(int polling) {
  NtpPollingRows rows;
  // Item 0 is the custom interval and item 1 is fast sync; any other item, or -1, shows neither.
  rows.custom = polling == 0;
  rows.fastSync = polling == 1;
  return rows;
}
