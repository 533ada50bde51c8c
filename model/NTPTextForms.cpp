/*
 * Maps NTP reference clock indexes and precision exponents to fixed texts, and packs up to four
 * characters of a text into a big-endian integer.
 */
#include "model/NTPTextForms.h"

const char* const NTPReferenceClockNames[kNTPReferenceClockCount] = {
    "ACTS", "CHU",  "DCF", "GAL", "GOES", "GPS",  "HBG", "IRIG", "JJY",  "LORC",
    "MSF",  "NIST", "PPS", "PTB", "TDF",  "USNO", "WWV", "WWVB", "WWVH",
};

const char* NTPReferenceClockName(int32_t index) {
  if (index < 0 || index >= kNTPReferenceClockCount) return "UNKN";
  return NTPReferenceClockNames[index];
}

const char* NTPPrecisionToString(int32_t precision) {
  static const char* const texts[] = {
      "1s",    "500ms", "250ms", "125ms", "62.5ms", "31.25ms", "15.625ms", "7.813ms", "3.906ms", "1.953ms", "977us",
      "488us", "244us", "122us", "61us",  "31us",   "15us",    "8us",      "4us",     "2us",     "1us",
  };
  if (precision > 0 || precision < -20) return "Invalid";
  // The index is the exponent negated: -3 picks texts[3], "125ms".
  return texts[-precision];
}

uint32_t ReadBigEndian32(const char* text) {
  uint32_t value = 0;
  bool ended = !text;
  for (int i = 0; i < 4; ++i) {
    uint8_t byte = ended ? 0 : uint8_t(text[i]);
    // After the first zero byte, every later byte counts as 0 without being read, so a short text
    // such as "GP" fills only the top two bytes.
    ended = ended || byte == 0;
    value = (value << 8) | byte;
  }
  return value;
}
