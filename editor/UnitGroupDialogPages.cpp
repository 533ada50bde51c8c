/*
 * Describes each page of the unit-group editor in a table indexed by UnitGroupDialogPage, and
 * computes where a page goes into the notebook by clamping its stored position to the current page
 * count.
 */
#include "editor/UnitGroupDialogPages.h"

#include <algorithm>

#include <wx/defs.h>

#include "editor/UnitGroupDialogIds.h"

// Indexed by UnitGroupDialogPage, so the rows must keep the enum's order.
const UnitGroupDialogPageInfo kUnitGroupDialogPages[kUnitGroupDialogPageCount] = {
    {"Main             ", 0, kMainPanelId, wxTAB_TRAVERSAL},
    {"Special          ", 1, kSpecialPanelId, wxTAB_TRAVERSAL},
    {"NTP              ", 2, kNtpPanelId, wxTAB_TRAVERSAL},
    {"PTP              ", 2, kPtpPanelId, wxTAB_TRAVERSAL},
    {"PTP Quality    ", 3, kPtpQualityPanelId, wxTAB_TRAVERSAL},
    {"PTP Security  ", 4, kPtpSecurityPanelId, wxTAB_TRAVERSAL | wxBORDER_NONE},
    {"PTP SMPTE    ", 5, kPtpSmptePanelId, wxTAB_TRAVERSAL | wxBORDER_NONE},
    {"PTP C37.238    ", 6, kPtpPowerPanelId, wxTAB_TRAVERSAL | wxBORDER_NONE},
    {"PTP ULB         ", 7, kPtpUlbPanelId, wxTAB_TRAVERSAL | wxBORDER_NONE},
};

size_t UnitGroupDialogInsertPosition(UnitGroupDialogPage page, size_t pageCount) {
  // The ULB page's position is 7; in a notebook of 4 pages it goes in at 4, the end.
  return std::min(kUnitGroupDialogPages[page].position, pageCount);
}
