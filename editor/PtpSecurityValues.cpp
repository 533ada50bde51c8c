/*
 * Turns a group's stored PTP security parameters into the page's texts and choices, and back
 * again. PtpSecurityPageFrom fills a PtpSecurityForm, and CheckPtpSecurity reads that form into
 * values or returns the first refusal. SavePtpSecurity runs the check again and writes under the
 * parameters' lock only when it passes. Keys travel as 64 hexadecimal digits and are stored as 32
 * bytes, and a choice without a selection keeps its stored table entries.
 */
#include "editor/PtpSecurityValues.h"

#include <cstring>

#include "editor/FieldLabels.h"
#include "editor/FormReading.h"
#include "model/HexGroups.h"
#include "model/KRTRandom.h"

// Page order; the delay choices stand for both delay mechanisms' messages.
const std::array<MessageTypeChoice, kMessageTypeChoiceCount> kMessageTypeChoices = {{
    {"Announce:", {0xB, 0}, 1},
    {"Sync:", {0x0, 0}, 1},
    {"Follow Up:", {0x8, 0}, 1},
    {"(Peer) Delay Request:", {0x1, 0x2}, 2},
    {"(Peer) Delay Response:", {0x9, 0x3}, 2},
    {"Peer Delay Response Follow Up:", {0xA, 0}, 1},
    {"Signalling:", {0xC, 0}, 1},
    {"Management:", {0xD, 0}, 1},
}};

namespace {

// Key IDs are stored as int32_t but read as unsigned numbers up to this bound, so "4294967295"
// passes and is stored as -1.
constexpr uint64_t kMaxKeyId = 0xFFFFFFFF;
constexpr uint64_t kMaxSecurityParameterPointer = 255;

}  // namespace

// Entry 2 gives selection 3, which shows as "Key #3". An entry at or above the key count gives -1,
// which ReadKeyPerMessageType reads as keeping the stored entry.
int MessageTypeSelection(uint8_t entry) {
  if (entry == kKRTPTPNoKey) return 0;
  return entry < kKRTPTPSecurityKeyCount ? entry + 1 : -1;
}

PtpSecurityForm PtpSecurityPageFrom(const KRTPTPParams& params) {
  const KRTPTPParamsValues values = params.GetValues();
  const KRTPTPSecurityKeys keys = params.GetSecurityKeys();
  const KRTPTPKeyPerMessageType table = params.GetKeyPerMessageType();
  PtpSecurityForm form;
  form.securityParameterPointer = std::to_string(unsigned(values.securityParameterPointer));
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    form.keyIds[i] = std::to_string(uint32_t(keys[i].keyId));
    form.keys[i] = PtpKeyText(keys[i].key);
  }
  for (int c = 0; c < kMessageTypeChoiceCount; ++c) {
    // Only each choice's first entry is read. The entry's number is kept as text beside the
    // selection.
    const uint8_t entry = table[kMessageTypeChoices[c].entries[0]];
    form.messageTypes[c] = {MessageTypeSelection(entry), std::to_string(unsigned(entry))};
  }
  form.allowCorrectionChange = values.securityAllowCorrectionChange;
  form.discardNonCompliant = values.securityDiscardNonCompliant;
  return form;
}

KRTPTPKeyPerMessageType ReadKeyPerMessageType(const std::array<FormChoice, kMessageTypeChoiceCount>& selections,
                                              const KRTPTPKeyPerMessageType& stored) {
  KRTPTPKeyPerMessageType table;
  // Filled first, so any entry that no choice names stays kKRTPTPNoKey.
  table.fill(kKRTPTPNoKey);
  for (int c = 0; c < kMessageTypeChoiceCount; ++c) {
    const MessageTypeChoice& choice = kMessageTypeChoices[c];
    const int selection = selections[c];
    for (int e = 0; e < choice.entryCount; ++e) {
      const uint8_t entry = choice.entries[e];
      // Selection 2 on "(Peer) Delay Request" writes key index 1 into both 0x1 and 0x2, while -1
      // copies both entries from stored.
      if (selection < 0 || selection > kKRTPTPSecurityKeyCount) {
        table[entry] = stored[entry];
      } else {
        table[entry] = selection == 0 ? kKRTPTPNoKey : uint8_t(selection - 1);
      }
    }
  }
  return table;
}

std::optional<std::array<uint8_t, 32>> ReadPtpKeyText(const std::string& text) {
  // The length check comes first, so reading text[2*i+1] stays inside the string; "a5…" gives a
  // first byte of 0xA5.
  if (text.size() != kPtpKeyTextLength) return std::nullopt;
  std::array<uint8_t, 32> key{};
  for (size_t i = 0; i < key.size(); ++i) {
    const int high = HexDigitValue(text[2 * i]), low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key[i] = uint8_t(high << 4 | low);
  }
  return key;
}

// key must hold at least 32 bytes, and each byte is written as its high digit, then its low one.
std::string PtpKeyText(const uint8_t* key) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(kPtpKeyTextLength);
  for (size_t i = 0; i < kPtpKeyTextLength / 2; ++i) {
    const uint8_t byte = key[i];
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string NewPtpKeyText() {
  uint8_t key[32];
  KRTRandomBytes(key, sizeof key);
  return PtpKeyText(key);
}

PtpKeyTexts ReadPtpKeyTexts(const std::array<std::string, kKRTPTPSecurityKeyCount>& texts) {
  PtpKeyTexts read;
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    std::optional<std::array<uint8_t, 32>> key = ReadPtpKeyText(texts[i]);
    // Reading stops at the first bad text, so the later keys stay zero and only that refusal is
    // reported.
    if (!key) {
      read.refusal = InvalidValueFailure(texts[i], kSecurityKeyLabels[i]);
      return read;
    }
    read.keys[i] = *key;
  }
  return read;
}

bool PtpSecurityApplies(uint8_t version, bool securityMechanism) { return version > 2 && securityMechanism; }

PtpSecurityCheck CheckPtpSecurity(uint8_t version, bool securityMechanism, const PtpSecurityForm& form) {
  PtpSecurityCheck check;
  // When the page does not apply, the result has no refusal and zero values.
  if (!PtpSecurityApplies(version, securityMechanism)) return check;
  PtpKeyTexts keys = ReadPtpKeyTexts(form.keys);
  if (keys.refusal) {
    check.refusal = std::move(keys.refusal);
    return check;
  }
  KRTPTPSecurityKeys& out = check.values.keys;
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    std::optional<uint64_t> id = ReadNumber(form.keyIds[i], kMaxKeyId);
    if (!id) {
      check.refusal = InvalidValueFailure(form.keyIds[i], kSecurityKeyIdLabels[i]);
      return check;
    }
    out[i].keyId = int32_t(uint32_t(*id));
    std::memcpy(out[i].key, keys.keys[i].data(), sizeof out[i].key);
  }
  // Every ordered pair, so the first message names the lower key first.
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    for (int j = 0; j < kKRTPTPSecurityKeyCount; ++j) {
      if (i == j) continue;
      const std::string a = std::to_string(i + 1), b = std::to_string(j + 1);
      // Within each pair the IDs are compared before the keys.
      if (out[i].keyId == out[j].keyId) {
        check.refusal = ErrorFailure("Error", "Key #" + a + " ID and Key #" + b + " ID may not be equal!");
        return check;
      }
      if (std::memcmp(out[i].key, out[j].key, sizeof out[i].key) == 0) {
        check.refusal = ErrorFailure("Error", "Key #" + a + " and Key #" + b + " may not be equal!");
        return check;
      }
    }
  }
  std::optional<uint64_t> ssp = ReadNumber(form.securityParameterPointer, kMaxSecurityParameterPointer);
  if (!ssp) {
    check.refusal = InvalidValueFailure(form.securityParameterPointer, kSecurityParameterPointerLabel);
    return check;
  }
  for (int c = 0; c < kMessageTypeChoiceCount; ++c) {
    // The assignment keeps the first refusal a choice yields and returns with it at once.
    if ((check.refusal = CheckChoiceShown(form.messageTypes[c], kMessageTypeChoices[c].label))) return check;
  }
  check.values.securityParameterPointer = uint8_t(*ssp);
  return check;
}

void SavePtpSecurity(KRTPTPParams& params, uint8_t version, bool securityMechanism, const PtpSecurityForm& form) {
  if (!PtpSecurityApplies(version, securityMechanism)) return;
  // The form is checked again here, so a form that fails now writes nothing.
  const PtpSecurityCheck read = CheckPtpSecurity(version, securityMechanism, form);
  if (read.refusal) return;  // never saved: the checks refused it
  const PtpSecurityValues& values = read.values;
  // The lock is held until return, so nothing changes the parameters between the sets and the
  // table read below.
  KRTLock hold(&params);  // the stored table and the new one from one moment
  params.SetSecurityParameterPointer(values.securityParameterPointer);
  params.SetSecurityKeys(values.keys.data());
  // The stored table is read after the keys are set but before the table is written, so choices
  // without a selection keep the current entries.
  const KRTPTPKeyPerMessageType table = ReadKeyPerMessageType(form.messageTypes, params.GetKeyPerMessageType());
  params.SetKeyPerMessageType(table.data());
  params.SetSecurityDiscardNonCompliant(form.discardNonCompliant);
  params.SetSecurityAllowCorrectionChange(form.allowCorrectionChange);
}
