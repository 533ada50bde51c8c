#pragma once
// How the PTP pages show stored values in their controls and read them back:
// choice items, signed texts of unsigned fields, offsets as sign and
// magnitude, group-ID lists. Plain functions, shared by the loaders and the
// read and check stages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Version choice: PTPv1, PTPv2, PTPv2.1 (stored 1, 2, 0x12; anything above
// 2 counts as PTPv2.1, 0 selects nothing).
int PtpVersionItem(uint8_t version);
// The stored version an item stands for; no selection keeps `stored`.
uint8_t PtpVersionFromItem(int item, uint8_t stored);
constexpr int kPtpVersionV1Item = 0;
constexpr int kPtpVersionV2Item = 1;
constexpr int kPtpVersionV21Item = 2;
constexpr uint8_t kPtpVersion21 = 0x12;
// The rows and checks of PTPv2 and later, by the stored version (none, 0,
// is neither).
constexpr bool PtpV2OrLater(uint8_t version) { return version == 2 || version == kPtpVersion21; }

// The interval choices list the log intervals -7 to 7.
int PtpIntervalItem(int8_t logInterval);
int8_t PtpIntervalFromItem(int item, int8_t stored);
constexpr int kPtpIntervalItemCount = 15;

// Clock accuracy: items 0 to 17 are 0x20 to 0x31, item 18 is 0xFE.
int PtpAccuracyItem(uint8_t accuracy);
uint8_t PtpAccuracyFromItem(int item, uint8_t stored);
constexpr int kPtpAccuracyUnknownItem = 18;

// A selection of 0 .. count-1 stands for that value; anything else selects
// nothing.
int PtpItemOf(int64_t value, int count);

// A clock-type or profile choice as OK reads it: the selection; without
// one, the stored position, kept only while the item it stands for in the
// stored list (`storedItems`) is the same item of the current list: never a
// position of the other transmission type's list that names another item.
struct PtpListedChoice {
  uint8_t value;
  bool listed;
};
PtpListedChoice ReadPtpListedChoice(int selection, const std::vector<const char*>& currentItems,
                                    const std::vector<const char*>& storedItems, uint8_t stored);

// The PTPv1 variances are kept as 16 unsigned bits and shown signed:
// 0xF060 shows as "-4000".
std::string FormatPtpV1Variance(uint16_t stored);
// -32768 to 32767, digits with an optional leading "-"; nothing else. An
// empty text reads as 0, as every number of the form does.
std::optional<uint16_t> ParsePtpV1Variance(const std::string& text);

// An offset as its sign choice ("-" item 0, "+" item 1 for 0 and above)
// and its magnitude, formed in 64 bits: -2^31 shows 2147483648.
struct PtpSignedText {
  int signItem;
  std::string magnitude;
};
PtpSignedText FormatPtpOffset(int32_t offset);
// The magnitude negated when the sign choice is "-"; refused unless it fits
// 32 signed bits. A sign choice without selection counts as "+"; an empty
// magnitude reads as 0.
std::optional<int32_t> ReadPtpOffset(int signItem, const std::string& magnitude);

// Group IDs as the page shows them: "0,1,255"; none gives "".
std::string FormatGroupIds(const std::vector<uint8_t>& ids);
// The text cut at each ",", empty pieces skipped; every piece digits only
// and at most 255, at most as many IDs as the record carries. Refused
// otherwise; an empty list is a list (the check decides about it).
std::optional<std::vector<uint8_t>> ParseGroupIds(const std::string& text);

// The subdomain item whose text is `name` without regard to letter case,
// else "Custom" (item 4).
int PtpSubdomainItem(const std::string& name);
constexpr int kPtpCustomSubdomainItem = 4;
extern const char* const kPtpSubdomainNames[4];

// The unit's own clock identity: the EUI-64 of its MAC address (FF, FE
// after the third byte).
uint64_t OwnClockIdentity(uint64_t mac48);
constexpr uint64_t kOwnClockIdentity = ~uint64_t{0};

// The texts of the master-address labels and check box, by the load
// balancing box; messages name the fields by them.
struct PtpMasterLabels {
  const char* primary;
  const char* alternateCheck;
  const char* alternate;
};
PtpMasterLabels PtpMasterLabelsFor(bool loadBalancing);
