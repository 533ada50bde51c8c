/*
 * Builds the text of the PTP key file from the Security page's texts and writes it to disk,
 * refusing before any output when a key text does not read. FormatPtpKeyFile checks all keys first
 * through ReadPtpKeyTexts, then writes one line per key with the shared SSP; WritePtpKeyFile
 * writes only what that returns.
 */
#include "editor/PtpKeyFile.h"

#include <cerrno>

#include "common/FileMessages.h"
#include "editor/PtpSecurityValues.h"
#include "model/WriteWholeFile.h"

namespace {

// Read and write for the owner, nothing for anyone else.
constexpr mode_t kKeyFileMode = 0600;

// Keeps only the ASCII digits, in order; a text with none gives an empty field between the
// separators.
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

PtpKeyFileSave WritePtpKeyFile(const std::string& path, const std::string& securityParameterPointer,
                               const std::array<std::string, kKRTPTPSecurityKeyCount>& keyIds,
                               const std::array<std::string, kKRTPTPSecurityKeyCount>& keys) {
  PtpKeyFileSave save;
  PtpKeyFileText file = FormatPtpKeyFile(securityParameterPointer, keyIds, keys);
  if (file.refusal) {
    save.refusal = std::move(file.refusal);
    return save;
  }
  // errno is taken straight after the failed write, before any other call can change it.
  if (!WriteWholeFile(path, file.text.data(), file.text.size(), kKeyFileMode))
    save.error = WriteFailedText(path, errno);
  return save;
}
