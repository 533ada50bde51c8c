/*
 * Converts between the service preferences' field texts and model values: address limits, the
 * statistics interval, and the too-long message.
 */
#include "prefs/ServiceFieldText.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "common/FieldName.h"
#include "model/HexGroups.h"
#include "model/KRTNetAddr.h"

std::string LimitText(const KRTNetAddr& limit) { return limit.ToString(true); }

void ParseLimitText(const std::string& text, KRTNetAddr& limit) {
  KRTLock hold(&limit);
  const int32_t type = limit.GetType();
  uint8_t raw[16] = {};
  if (type == kKRTAddrMAC) {
    // The second reading overwrites the first only as far as it gets.
    if (!ParseHexGroups(text.c_str(), ':', 6, raw)) ParseHexGroups(text.c_str(), '-', 6, raw);
  } else if (inet_pton(type == kKRTAddrIPv4 ? AF_INET : AF_INET6, text.c_str(), raw) != 1) {
    // Zeroed again, so a text that does not convert stores all-zero bytes of the limit's type.
    std::fill(std::begin(raw), std::end(raw), 0);
  }
  limit.SetRaw(raw, type);
}

uint32_t ReadIntervalText(const std::string& text) {
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + uint64_t(c - '0');
    // Saturates: "4294967296" passes UINT32_MAX at its last digit and gives UINT32_MAX.
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return uint32_t(value);
}

std::string TooLongText(const char* label, size_t maxBytes) {
  char tail[48];
  std::snprintf(tail, sizeof tail, "\" is too long:\nat most %zu bytes fit.", maxBytes);
  // The label's field name in quotes, followed by the byte limit.
  return "\"" + FieldNameOf(label) + tail;
}
