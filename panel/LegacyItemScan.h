#pragma once
// The item scan of the legacy group files (*.ntp, *.ptpu, *.ptpm): an element's
// attribute text is a run of key="value" items with nothing between them
// (the file has lost its white space before it is parsed). Every reader of
// an element walks it the same way, with its own table of keys.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KRTNetAddr;

// Items past this many are never looked at.
constexpr int kLegacyMaxItems = 100;

struct LegacyItem {
  std::string_view text;   // the item from its key to the end of the element
  std::string_view value;  // between the item's first and second double quote
};

// One key of a reader's table; the first key the item text starts with wins,
// so a longer key sharing a start with a shorter one stands before it.
struct LegacyKey {
  const char* key;
  std::function<void(const LegacyItem&)> action;
};

// Walks up to kLegacyMaxItems items of `text`: each item goes to the first key
// it starts with; an item that starts with none and begins with "/" ends the
// scan; any other item is skipped. Time is linear in the text.
void ScanLegacyItems(std::string_view text, const std::vector<LegacyKey>& keys);

// The number of a value as the parameter readers take it: an optional sign
// and digits at the start, the rest ignored; no digits give 0 and a number
// outside the signed 32-bit range its nearest limit.
int32_t LegacyNumber(std::string_view value);

// The number of a value as the group keys take it: as above, but a value
// without a leading number or outside the signed 32-bit range has none.
std::optional<int32_t> LegacyGroupNumber(std::string_view value);

// A decimal fraction read the same way in every locale ("0.95"); a text
// without a leading number gives 0.
double LegacyFraction(std::string_view value);

// Seconds since 1970 of a UTC date and time "YYYY-MM-DD", optionally
// followed (directly, or after "T" or a blank) by "HH:MM" or "HH:MM:SS",
// read the same way in every locale. None for any other text or a date
// that does not exist.
std::optional<int64_t> LegacyDateTime(std::string_view value);

// Parses `value` into `address` in `mode`; an address that does not parse
// leaves `address` as it was.
void ParseLegacyAddress(KRTNetAddr& address, std::string_view value, int32_t mode);

// The comma-separated pieces of a list value, each with its leading white
// space removed; a trailing comma adds no empty piece.
std::vector<std::string_view> SplitLegacyList(std::string_view value);
