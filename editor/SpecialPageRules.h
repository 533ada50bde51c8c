#pragma once
// The decisions of the editor's Special page, free of the toolkit: the
// priority items, and the simulated start shown in UTC.
#include <cstdint>
#include <string>

// "0: Background" ... "7: Network Control": the items list the traffic types
// from the lowest priority up, and code point 1 ranks below code point 0.
constexpr int kPcpItems = 8;
// The item of a stored priority code point; -1 (none) outside 0 to 7.
int PcpItem(int32_t pcp);
// The priority code point of an item (the same exchange of 0 and 1).
int32_t PcpOfItem(int item);

constexpr int kDropEligibleItems = 2;  // "0", "1"
constexpr int kLeapSecondItems = 3;    // "None", "+1", "-1"

// A simulated start as the page shows it: the UTC date in the date picker,
// the UTC hour and minute in the two texts; seconds are not shown. The
// picker holds 1 January 1970 to 31 December 2105: a start beyond shows no
// day (never another one) with the start's own time, and OK refuses it
// while the date simulation is on.
struct UtcStart {
  bool dayInPicker = true;
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
};
UtcStart SplitUtcStart(int64_t seconds);
// The UTC day of a start as OK names one the picker cannot show:
// "2106-02-07".
std::string UtcDateText(int64_t seconds);
