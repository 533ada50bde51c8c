/*
 * Converts stored PTP values into the items and texts of the page's controls and back. Each
 * From/Read function either keeps the stored value or returns nullopt when a control gives nothing
 * usable, so the check stage decides what to refuse. Offsets are split into a sign choice and a
 * magnitude, and group IDs are joined and cut at commas. All of these are free functions without
 * shared state.
 */
#include "editor/PtpFieldText.h"

#include <cstdio>
#include <cstring>

#include "common/NumberText.h"
#include "model/CompareNoCase.h"
#include "model/KRTPTPUnicastParams.h"

const char* const kPtpSubdomainNames[4] = {"_DFLT", "_ALT1", "_ALT2", "_ALT3"};

int PtpVersionItem(uint8_t version) {
  if (version == 0) return -1;
  return version == 1 ? kPtpVersionV1Item : version == 2 ? kPtpVersionV2Item : kPtpVersionV21Item;
}

uint8_t PtpVersionFromItem(int item, uint8_t stored) {
  switch (item) {
    case kPtpVersionV1Item: return 1;
    case kPtpVersionV2Item: return 2;
    case kPtpVersionV21Item: return kPtpVersion21;
    default: return stored;
  }
}

// The value is widened before adding 7, so log interval -7 gives item 0 and 7 gives item 14, while
// -8 or 8 fall outside the 15 items and give -1.
int PtpIntervalItem(int8_t logInterval) { return PtpItemOf(int64_t(logInterval) + 7, kPtpIntervalItemCount); }

int8_t PtpIntervalFromItem(int item, int8_t stored) {
  return item >= 0 && item < kPtpIntervalItemCount ? int8_t(item - 7) : stored;
}

int PtpAccuracyItem(uint8_t accuracy) {
  if (accuracy == 0xFE) return kPtpAccuracyUnknownItem;
  // Accuracy 0x20 gives item 0 and 0x31 gives item 17. Accuracy 0x32 gives 18, which is not below
  // kPtpAccuracyUnknownItem, so it gives -1, as any value below 0x20 does.
  return PtpItemOf(int64_t(accuracy) - 0x20, kPtpAccuracyUnknownItem);
}

uint8_t PtpAccuracyFromItem(int item, uint8_t stored) {
  if (item == kPtpAccuracyUnknownItem) return 0xFE;
  return item >= 0 && item < kPtpAccuracyUnknownItem ? uint8_t(0x20 + item) : stored;
}

int PtpItemOf(int64_t value, int count) { return value >= 0 && value < count ? int(value) : -1; }

PtpListedChoice ReadPtpListedChoice(int selection, const std::vector<const char*>& currentItems,
                                    const std::vector<const char*>& storedItems, uint8_t stored) {
  // A selection inside the current list wins. Otherwise the stored position counts as listed only
  // while both lists have it and name the same text there. Stored profile 0 ("Custom" in both
  // lists) stays listed, while stored 1 ("Telecom G.8265.1" against "Power C37.238") does not.
  if (selection >= 0 && size_t(selection) < currentItems.size()) return {uint8_t(selection), true};
  const bool listed = stored < currentItems.size() && stored < storedItems.size() &&
                      std::strcmp(currentItems[stored], storedItems[stored]) == 0;
  return {stored, listed};
}

// The same 16 bits are read as signed, so 0xFFFF shows as "-1".
std::string FormatPtpV1Variance(uint16_t stored) { return std::to_string(int16_t(stored)); }

std::optional<uint16_t> ParsePtpV1Variance(const std::string& text) {
  if (text.empty()) return uint16_t{0};
  const std::optional<int64_t> value = ParseSignedDecimal(text, INT16_MIN, INT16_MAX);
  if (!value) return std::nullopt;
  // The signed value is turned back into its unsigned bit pattern, so "-1" is stored as 0xFFFF.
  return uint16_t(int16_t(*value));
}

PtpSignedText FormatPtpOffset(int32_t offset) {
  const int64_t wide = offset;
  // The magnitude is taken in 64 bits because negating -2^31 overflows 32 bits. Zero gets the "+"
  // item.
  return {offset >= 0 ? 1 : 0, std::to_string(wide < 0 ? -wide : wide)};
}

std::optional<int32_t> ReadPtpOffset(int signItem, const std::string& magnitude) {
  if (magnitude.empty()) return 0;
  // The limit is 2^31 so that "-" with "2147483648" still reads; with "+", that magnitude exceeds
  // INT32_MAX and is refused below.
  const std::optional<uint64_t> value = ParseDecimal(magnitude, uint64_t(INT32_MAX) + 1);
  if (!value) return std::nullopt;
  // Only sign item 0 negates; 1, and -1 for no selection, keep the magnitude positive.
  const int64_t offset = signItem == 0 ? -int64_t(*value) : int64_t(*value);
  if (offset > INT32_MAX) return std::nullopt;
  return int32_t(offset);
}

std::string FormatGroupIds(const std::vector<uint8_t>& ids) {
  std::string text;
  for (uint8_t id : ids) {
    if (!text.empty()) text += ',';
    text += std::to_string(id);
  }
  return text;
}

std::optional<std::vector<uint8_t>> ParseGroupIds(const std::string& text) {
  std::vector<uint8_t> ids;
  size_t start = 0;
  // The test uses `<=` so that the piece after the last comma is read; start passing the size ends
  // the loop. For example, "1,,2," yields the pieces "1", "", "2" and "", which gives [1, 2].
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      const std::optional<uint64_t> id = ParseDecimal(text.substr(start, end - start), 255);
      // One ID more than kKRTPTPMaxGroupIds refuses the whole text rather than cutting it short.
      if (!id || ids.size() == kKRTPTPMaxGroupIds) return std::nullopt;
      ids.push_back(uint8_t(*id));
    }
    start = end + 1;
  }
  return ids;
}

int PtpSubdomainItem(const std::string& name) {
  // The match ignores case, so "_alt1" gives item 1.
  for (int item = 0; item < 4; ++item) {
    if (CompareNoCase(name, kPtpSubdomainNames[item]) == 0) return item;
  }
  return kPtpCustomSubdomainItem;
}

uint64_t OwnClockIdentity(uint64_t mac48) {
  // The top three MAC bytes move to the top of the 64 bits, 0xFFFE goes in the middle and the low
  // three bytes stay at the bottom: 00:11:22:33:44:55 gives 0x001122FFFE334455.
  const uint64_t upper = (mac48 >> 24) & 0xFFFFFF, lower = mac48 & 0xFFFFFF;
  return upper << 40 | uint64_t{0xFFFE} << 24 | lower;
}

PtpMasterLabels PtpMasterLabelsFor(bool loadBalancing) {
  if (loadBalancing) return {"Primary Controller Address", "Alternate Controller", "Alternate Controller Address"};
  return {"Primary Master Address", "Alternate Master", "Alternate Master Address"};
}
