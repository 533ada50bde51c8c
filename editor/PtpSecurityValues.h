#pragma once
// The PTP Security page's values: what the loader shows of a group's PTP
// parameters, the check of its keys, what OK writes back, and new keys for
// the Generate buttons.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/FormFailure.h"
#include "editor/PtpSecurityForm.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPSecurityKey.h"

// A message-type choice: its label and the table entries (PTP messageType)
// it stands for; the page shows the first, OK writes both.
struct MessageTypeChoice {
  const char* label;
  uint8_t entries[2];
  int entryCount;
};
extern const std::array<MessageTypeChoice, kMessageTypeChoiceCount> kMessageTypeChoices;

// The loader: SSP and key IDs in decimal, keys as 64 lower-case digits, each
// choice from its first table entry, the two boxes from their flags.
PtpSecurityForm PtpSecurityPageFrom(const KRTPTPParams& params);
// A table entry as a choice selection: 0xFF "None", key index k "Key #k+1",
// anything else no selection.
int MessageTypeSelection(uint8_t entry);
// The table OK writes: each choice into its entries, a choice without a
// selection keeping what `stored` holds there, 0xFF where no choice writes.
KRTPTPKeyPerMessageType ReadKeyPerMessageType(const std::array<FormChoice, kMessageTypeChoiceCount>& selections,
                                              const KRTPTPKeyPerMessageType& stored);

// The 32 bytes of a key text of exactly 64 hexadecimal digits (either case);
// none for any other text.
std::optional<std::array<uint8_t, 32>> ReadPtpKeyText(const std::string& text);
// A key's 32 bytes as 64 lower-case hexadecimal digits.
std::string PtpKeyText(const uint8_t* key);
// A new key from the kernel's random source, as 64 lower-case digits.
std::string NewPtpKeyText();

// The four keys read, or the invalid-value box for the first key text that
// is not 64 hexadecimal digits.
struct PtpKeyTexts {
  std::optional<FormFailure> refusal;
  std::array<std::array<uint8_t, 32>, kKRTPTPSecurityKeyCount> keys{};
};
PtpKeyTexts ReadPtpKeyTexts(const std::array<std::string, kKRTPTPSecurityKeyCount>& texts);

struct PtpSecurityValues {
  uint8_t securityParameterPointer = 0;
  KRTPTPSecurityKeys keys{};
};
struct PtpSecurityCheck {
  std::optional<FormFailure> refusal;
  PtpSecurityValues values;  // when there is no refusal
};
// The page counts only for PTPv2.1 (a version above 2) with the security
// mechanism on; otherwise nothing of it is checked or saved.
bool PtpSecurityApplies(uint8_t version, bool securityMechanism);

// The check, where it applies, in order: each key text, each key ID (a
// number up to 4294967295), the ordered key pairs (IDs, then keys: the first
// equal pair is refused), the SSP (a number up to 255), then each
// message-type choice that could not show its stored table entry.
PtpSecurityCheck CheckPtpSecurity(uint8_t version, bool securityMechanism, const PtpSecurityForm& form);

// OK, where the page applies (and its check passed): SSP, keys, the
// message-type table and the two flags into the group's PTP parameters.
void SavePtpSecurity(KRTPTPParams& params, uint8_t version, bool securityMechanism, const PtpSecurityForm& form);
