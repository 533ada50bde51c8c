/*
 * Types the PTP checks return and ask with, plus inline readers that turn a field's text into a
 * number or an address. An empty text reads as 0, a text that does not parse or exceeds `max`
 * reads as no value, and the Checked readers fold that into 0.
 */
#pragma once
// The form stage's shared types and number readers, as the PTP checks use
// them, until the form's own check module is in the tree.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/NumberText.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

enum class FailureKind { kInvalidValue, kEqualValues, kMessage, kSilent };
enum class FailureIcon { kError, kInformation };

struct FormFailure {
  FailureKind kind = FailureKind::kMessage;
  std::string title;
  std::string text;
  std::string value;
  std::string label;
  std::string otherLabel;
  FailureIcon icon = FailureIcon::kError;
  // The control the dialog focuses before showing the box; 0 names none.
  int field = 0;
};

struct FormQuestion {
  std::string title;
  std::string text;
};
using FormAsk = std::function<bool(const FormQuestion&)>;

inline std::optional<uint64_t> ReadNumber(const std::string& text, uint64_t max) {
  return text.empty() ? std::optional<uint64_t>(0) : ParseDecimal(text, max);
}
inline std::optional<uint64_t> ReadHexNumber(const std::string& text, uint64_t max) {
  return text.empty() ? std::optional<uint64_t>(0) : ParseHex(text, max);
}
// Only for text a check has already passed, since a failed read would quietly give 0.
inline uint64_t ReadCheckedNumber(const std::string& text, uint64_t max) { return ReadNumber(text, max).value_or(0); }
inline uint64_t ReadCheckedHexNumber(const std::string& text, uint64_t max) {
  return ReadHexNumber(text, max).value_or(0);
}
// Adopt takes over the one reference that `new` creates, so the object lives as long as the
// returned reference.
inline KRTRef<KRTNetAddr> ReadAddress(const std::string& text, int32_t mode) {
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text.c_str(), mode));
}
constexpr int kProtocolItemIPv4 = 0;
constexpr int kProtocolItemIPv6 = 1;
// IEEE 802.3 and no selection both count as not IP.
inline bool IsIpProtocol(int protocol) { return protocol == kProtocolItemIPv4 || protocol == kProtocolItemIPv6; }
