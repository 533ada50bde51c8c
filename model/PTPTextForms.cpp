/*
 * Converts PTP clock identities between eight bytes, a 64-bit integer and colon- or dash-separated
 * hex text, and turns log intervals and delay mechanism codes into texts.
 */
#include "model/PTPTextForms.h"

#include <cstdio>

#include "model/BigEndian.h"
#include "model/HexGroups.h"

uint64_t ReadClockIdentity(const uint8_t* bytes) { return bytes ? GetBigEndian(bytes, 8) : 0; }

uint64_t ParseClockIdentity(const char* text) {
  for (char separator : {':', '-'}) {
    // Zeroed again for each separator, so bytes from a failed ':' attempt cannot carry into the
    // '-' one.
    uint8_t bytes[8] = {};
    if (ParseHexGroups(text, separator, 8, bytes)) return GetBigEndian(bytes, 8);
  }
  return 0;
}

std::string FormatClockIdentity(uint64_t identity) {
  // Seven "XX:" groups and a last "XX" make 23 characters, plus the terminator snprintf writes.
  char text[24];
  int length = 0;
  for (int shift = 56; shift >= 0; shift -= 8)
    length += std::snprintf(text + length, sizeof text - length, shift ? "%02X:" : "%02X",
                            unsigned(identity >> shift) & 0xFFu);
  return std::string(text, length);
}

const char* PTPLogIntervalToString(int32_t logInterval) {
  static const char* const kTexts[] = {"128/s", "64/s", "32/s", "16/s", "8/s", "4/s", "2/s", "1s",
                                       "2s",    "4s",   "8s",   "16s",  "32s", "64s", "128s"};
  if (logInterval < -7 || logInterval > 7) return "Invalid";
  // Shifted by 7: -7 reads kTexts[0], "128/s".
  return kTexts[logInterval + 7];
}

const char* PTPDelayMechanismToString(int32_t mechanism) {
  switch (mechanism) {
    case 0:
      return "P2P";
    case 1:
      return "E2E";
    default:
      return "Invalid";
  }
}
