#pragma once
// What the PTP Security page holds when OK is pressed.
#include <array>
#include <cstddef>
#include <string>

#include "editor/FormChoice.h"
#include "model/KRTPTPSecurityKey.h"

constexpr int kMessageTypeChoiceCount = 8;
constexpr size_t kPtpKeyTextLength = 64;

// The page's controls as they stand.
struct PtpSecurityForm {
  std::string securityParameterPointer;
  std::array<std::string, kKRTPTPSecurityKeyCount> keyIds;
  std::array<std::string, kKRTPTPSecurityKeyCount> keys;
  // The message-type choices in page order: 0 "None", n "Key #n"; none
  // names the stored table entry.
  std::array<FormChoice, kMessageTypeChoiceCount> messageTypes{};
  bool allowCorrectionChange = false;
  bool discardNonCompliant = false;
};
