#include "editor/PtpKeyFile.h"

#include "editor/PtpSecurityValues.h"

namespace {

std::string DigitsOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

}  // namespace

PtpKeyFileText FormatPtpKeyFile(const std::string& securityParameterPointer,
                                const std::array<std::string, kKRTPTPSecurityKeyCount>& keyIds,
                                const std::array<std::string, kKRTPTPSecurityKeyCount>& keys) {
  PtpKeyFileText file;
  PtpKeyTexts read = ReadPtpKeyTexts(keys);
  if (read.refusal) {
    file.refusal = std::move(read.refusal);
    return file;
  }
  const std::string ssp = DigitsOf(securityParameterPointer);
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    file.text += ssp + "; " + DigitsOf(keyIds[i]) + "; " + PtpKeyText(read.keys[i].data()) + "\n";
  }
  return file;
}
