/*
 * Turns an NTP unit snapshot into the texts of the NTP part's rows. FormatNtpView fills an array
 * indexed by NtpValue, using the helpers for the polling type, the interval, the leap indicator
 * and the reference ID, and Decimal for the plain numbers. An unselected unit gets "-" in every
 * row. A unit with no server reply keeps its two polling rows and gets "-" in the rest.
 */
#include "views/NtpViewTexts.h"

#include <cstdio>

#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/NTPTextForms.h"
#include "model/TextFormat.h"

std::string PollingTypeText(int32_t pollMode) {
  switch (pollMode) {
    case kKRTNTPPollCustom: return "Custom";
    case kKRTNTPPollFastSync: return "Fast Sync";
    case kKRTNTPPollExponent: return "Default";
    default: return "Invalid";
  }
}

std::optional<std::string> PollingIntervalText(int32_t pollMode, bool fastSyncPhase, uint64_t intervalUs) {
  // Both forms are built first and cut by integer division: 1500000 us gives "1500ms" and "1s".
  const std::string milliseconds = Decimal(intervalUs / 1000) + "ms";
  const std::string seconds = Decimal(intervalUs / 1000000) + "s";
  switch (pollMode) {
    case kKRTNTPPollCustom: return milliseconds;
    case kKRTNTPPollFastSync: return fastSyncPhase ? milliseconds : seconds;
    case kKRTNTPPollExponent: return seconds;
    default: return std::nullopt;
  }
}

std::string LeapText(int32_t leapIndicator) {
  switch (leapIndicator) {
    case 1: return "+1";
    case 2: return "-1";
    case 3: return "!";
    default: return "-";
  }
}

std::string ReferenceIdText(uint32_t referenceId, uint8_t stratum, int32_t networkProtocol) {
  if (referenceId == 0) return "Unsynchronized";
  if (stratum <= 1) {
    std::string code;
    // Bytes are taken from the most significant down, and the loop stops at the first zero byte,
    // so 0x41424300 gives "ABC".
    for (int shift = 24; shift >= 0; shift -= 8) {
      const char c = char((referenceId >> shift) & 0xFF);
      if (c == 0) break;
      code += c;
    }
    return code;
  }
  if (networkProtocol == kKRTProtoIPv4) return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(referenceId))->ToString();
  char hex[9];
  // Nine chars hold eight digits and the terminator; 0xC0A8 prints as "0000C0A8".
  std::snprintf(hex, sizeof hex, "%08X", unsigned(referenceId));
  return hex;
}

NtpViewTexts FormatNtpView(const NtpUnitSnapshot& unit) {
  NtpViewTexts texts;
  if (!unit.unitSelected) {
    texts.fill(std::string("-"));
    return texts;
  }
  texts[kNtpPollingType] = PollingTypeText(unit.pollMode);
  texts[kNtpPollingInterval] = PollingIntervalText(unit.pollMode, unit.fastSyncPhase, unit.requestIntervalUs);
  const NtpServerValues& server = unit.server;
  if (server.addressZero) {
    // Relies on kNtpAddress following the two polling rows in NtpValue, so those rows stay filled.
    for (int value = kNtpAddress; value < kNtpValueCount; ++value) texts[value] = std::string("-");
    return texts;
  }
  texts[kNtpAddress] = server.address;
  texts[kNtpSourcePort] = Decimal(server.port);
  texts[kNtpLeap] = LeapText(server.leapIndicator);
  texts[kNtpVersion] = "NTPv" + Decimal(server.version);
  texts[kNtpStratum] = Decimal(server.stratum);
  texts[kNtpPrecision] = std::string(NTPPrecisionToString(server.precision));
  texts[kNtpRootDelay] = Decimal(server.rootDelay) + "us";
  texts[kNtpRootDispersion] = Decimal(server.rootDispersion) + "us";
  texts[kNtpReferenceId] = ReferenceIdText(server.referenceId, server.stratum, unit.networkProtocol);
  return texts;
}
