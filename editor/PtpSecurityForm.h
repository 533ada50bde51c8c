#pragma once
// What the PTP Security page holds when OK is pressed.
#include <array>
#include <cstddef>
#include <string>

#include "model/KRTPTPSecurityKey.h"

constexpr int kMessageTypeChoiceCount = 8;
constexpr size_t kPtpKeyTextLength = 64;

// The page's controls as they stand.
struct PtpSecurityForm {
  std::string securityParameterPointer;
  std::array<std::string, kKRTPTPSecurityKeyCount> keyIds;
  std::array<std::string, kKRTPTPSecurityKeyCount> keys;
  // Selections of the message-type choices in page order: 0 "None", n
  // "Key #n"; -1 none.
  std::array<int, kMessageTypeChoiceCount> messageTypes{-1, -1, -1, -1, -1, -1, -1, -1};
  bool allowCorrectionChange = false;
  bool discardNonCompliant = false;
};
