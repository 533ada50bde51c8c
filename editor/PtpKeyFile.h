#pragma once
// The key file that "Save Key File" writes: four lines, key #1 first, each
// "SSP; key ID; key" with the key as 64 lower-case hexadecimal digits and a
// line feed at its end. Nothing in the program reads it back.
#include <array>
#include <optional>
#include <string>

#include "editor/FormFailure.h"
#include "model/KRTPTPSecurityKey.h"

struct PtpKeyFileText {
  // The invalid-value box of the first key text that is not 64 hexadecimal
  // digits: the dialog's OK would refuse it, so no file is written.
  std::optional<FormFailure> refusal;
  std::string text;
};

// From the page's texts as they stand. The SSP and key-ID texts are reduced
// to their digits, so that pasted text adds no separator and no line.
PtpKeyFileText FormatPtpKeyFile(const std::string& securityParameterPointer,
                                const std::array<std::string, kKRTPTPSecurityKeyCount>& keyIds,
                                const std::array<std::string, kKRTPTPSecurityKeyCount>& keys);

struct PtpKeyFileSave {
  std::optional<FormFailure> refusal;  // the key check's box; no file was touched
  std::string error;                   // for an "Error" box when the file could not be written
};

// Writes the key file whole or not at all, readable by its owner only: a
// failure keeps the file that was there.
PtpKeyFileSave WritePtpKeyFile(const std::string& path, const std::string& securityParameterPointer,
                               const std::array<std::string, kKRTPTPSecurityKeyCount>& keyIds,
                               const std::array<std::string, kKRTPTPSecurityKeyCount>& keys);
