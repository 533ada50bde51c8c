#pragma once
// Which rows and controls of the PTP pages are shown, which optional PTP
// pages are in the notebook and what the rules propose for the announce
// receipt timeout, from the choices and boxes that decide them. The rules
// of the PTP page's handlers, as one plain function: the handlers write
// values, then make the pages look like this.
#include <bitset>
#include <cstdint>
#include <string>

#include "editor/UnitGroupDialogPages.h"

// Selections as the choices hold them, -1 for none.
struct PtpVisibilityInput {
  bool ptpMode = true;      // simulation mode PTP; in NTP mode no PTP page is shown
  uint8_t version = 0;      // as stored: 1, 2 or 0x12 (PTPv2.1); 0 none selected
  int transmission = -1;    // 0 unicast, 1 multicast
  int clockType = -1;       // 0 Master, 1 Slave, 2 Controller (unicast) or Auto (multicast)
  int profile = -1;         // position in the transmission type's list
  int profileVersion = -1;  // 0 C37.238-2011, 1 C37.238-2017
  int protocol = -1;        // Main page: 0 IPv4, 1 IPv6, 2 IEEE 802.3
  bool security = false;    // the Security Mechanism box
  int delayMechanism = -1;  // 0 P2P, 1 E2E
  int subdomain = -1;       // 4 Custom
  int gmClockId = -1;       // 0 Own Clock ID, 1 Custom
  int parentClockId = -1;
  int timeSource = -1;       // 8 Custom
  int frameRate = -1;        // 6 Custom
  bool includeAtoi = false;  // the C37.238 page's Include Alternate Time Offset Indicator box
};

// Everything the rules show and hide. A control inside a row counts as
// shown only while its row is. The master rows show the address text of the
// network protocol (the MAC text, as the builder made it, when none is
// selected).
enum class PtpShown {
  // PTP page
  ProfileRow,
  ProfileVersionRow,
  ScopeRow,
  DestinationMacRow,
  TimestampingRow,
  SubdomainRow,
  CustomSubdomainText,
  SdoIdRow,
  DomainRow,
  TimeoutRow,
  AnnounceRow,
  SyncRow,
  DelayRequestRow,
  DelayMechanismRow,
  HybridRow,
  V1Block,
  CapacityRow,
  DurationRow,
  LoadBalancingRow,
  GroupIdRow,
  ValidityRow,
  HoppingRow,
  PrimaryRow,
  PrimaryMacText,
  PrimaryIPv4Text,
  PrimaryIPv6Text,
  AlternateCheckRow,
  AlternateRow,
  AlternateMacText,
  AlternateIPv4Text,
  AlternateIPv6Text,
  MessageTypeSpecificRow,
  SecurityRow,
  // PTP Quality page
  QualityV1Block,
  QualityBlock,
  CustomGmText,
  ParentRow,
  CustomParentText,
  TimeSourceRow,
  CustomTimeSourceRow,
  TimeScaleRow,
  TimeTraceableRow,
  FrequencyTraceableRow,
  // PTP C37.238 page
  C37Block2017,
  C37AlternateOffsetBlock,
  // PTP SMPTE page
  CustomFrameRateRow,
  Count
};

struct PtpVisibility {
  std::bitset<size_t(PtpShown::Count)> shown;
  // The optional PTP pages in the notebook: PTP Quality, PTP Security,
  // PTP SMPTE, PTP C37.238, PTP ULB.
  std::bitset<kUnitGroupDialogPageCount> pages;
  bool transmissionEnabled = true;
  bool delayMechanismEnabled = true;
  // What the clock-type rule writes into the Announce Receipt Timeout
  // field, or empty: "2" for a multicast C37.238-2011 Master, "3" for a
  // multicast C37.238 Auto.
  std::string timeoutProposal;

  bool Shows(PtpShown what) const { return shown.test(size_t(what)); }
  bool HasPage(UnitGroupDialogPage page) const { return pages.test(page); }
};

PtpVisibility ComputePtpVisibility(const PtpVisibilityInput& input);

// The pages the clock-type rule moves, in the order it moves them.
inline constexpr UnitGroupDialogPage kClockTypePages[] = {kPagePTPC37238, kPagePTPSMPTE, kPagePTPQuality, kPagePTPULB};

// The pages the rules move, as they move them. The clock-type rule takes
// PTP Quality, PTP SMPTE, PTP C37.238 and PTP ULB out and puts back those
// the visibility has (the profile's page before PTP Quality); the security
// rule puts PTP Security in when it is not there, or takes it out.
// `pages` is anything that can Hide and Show a page: the dialog's notebook
// through the page host, or a NotebookPages.
template <typename Pages>
void PlaceClockTypePages(Pages& pages, const PtpVisibility& visibility) {
  for (UnitGroupDialogPage page : kClockTypePages) pages.Hide(page);
  for (UnitGroupDialogPage page : kClockTypePages)
    if (visibility.HasPage(page)) pages.Show(page);
}
template <typename Pages>
void PlaceSecurityPage(Pages& pages, const PtpVisibility& visibility) {
  if (visibility.HasPage(kPagePTPSecurity)) {
    pages.Show(kPagePTPSecurity);
  } else {
    pages.Hide(kPagePTPSecurity);
  }
}
