#include "editor/UnitGroupDialogPages.h"

#include <algorithm>

#include <wx/defs.h>

const UnitGroupDialogPageInfo kUnitGroupDialogPages[kUnitGroupDialogPageCount] = {
    {"Main             ", 0, 22100, wxTAB_TRAVERSAL},
    {"Special          ", 1, 22200, wxTAB_TRAVERSAL},
    {"NTP              ", 2, 22300, wxTAB_TRAVERSAL},
    {"PTP              ", 2, 22400, wxTAB_TRAVERSAL},
    {"PTP Quality    ", 3, 22500, wxTAB_TRAVERSAL},
    {"PTP Security  ", 4, 22900, wxTAB_TRAVERSAL | wxBORDER_NONE},
    {"PTP SMPTE    ", 5, 22600, wxTAB_TRAVERSAL | wxBORDER_NONE},
    {"PTP C37.238    ", 6, 22700, wxTAB_TRAVERSAL | wxBORDER_NONE},
    {"PTP ULB         ", 7, 22800, wxTAB_TRAVERSAL | wxBORDER_NONE},
};

size_t UnitGroupDialogInsertPosition(UnitGroupDialogPage page, size_t pageCount) {
  return std::min(kUnitGroupDialogPages[page].position, pageCount);
}
