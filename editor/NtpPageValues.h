#pragma once
// What the NTP page shows of a group, and which of its rows and fields its
// choices show: plain functions behind the page's loader and handlers.
#include "editor/UnitGroupForm.h"

class KRTUnitGroup;

// The page's values as the loader writes them: the group's NTP parameters,
// with proposals where the group holds none for a field ("KRT", 172.26.0.1,
// "C0DE", "1024", the server 172.26.0.1 or 2000::1). A stored value outside
// a choice's items gives no selection and names the value, for OK to refuse.
// Addresses are written in their numeric form, which reads back
// ("localhost" would not).
NtpForm NtpPageOfGroup(const KRTUnitGroup& group);

// The reference-ID column: the clock choice and the three texts.
struct NtpReferenceRows {
  bool clock = false;
  bool text = false;  // the custom clock's characters
  bool ipv4 = false;
  bool hash = false;
};
NtpReferenceRows NtpReferenceVisibility(int refIdType, int refIdClock);

// The custom-interval row and the four fast-sync rows.
struct NtpPollingRows {
  bool fastSync = false;
  bool custom = false;
};
NtpPollingRows NtpPollingVisibility(int polling);
