#pragma once
// The pages of the unit-group editor: number, tab text, notebook position
// and panel id. The ids of a page's controls follow its panel id.
#include <cstddef>

enum UnitGroupDialogPage : int {
  kPageMain = 0,
  kPageSpecial,
  kPageNTP,
  kPagePTP,
  kPagePTPQuality,
  kPagePTPSecurity,
  kPagePTPSMPTE,
  kPagePTPC37238,
  kPagePTPULB,
  kUnitGroupDialogPageCount
};

struct UnitGroupDialogPageInfo {
  const char* tabText;  // padded with blanks as the tabs show it
  size_t position;      // where it is inserted, when the notebook has that many pages
  int panelId;
  long panelStyle;
};

extern const UnitGroupDialogPageInfo kUnitGroupDialogPages[kUnitGroupDialogPageCount];

// Pages in the order the builder creates them.
inline constexpr UnitGroupDialogPage kUnitGroupDialogBuildOrder[kUnitGroupDialogPageCount] = {
    kPageMain,     kPageSpecial,   kPageNTP,    kPagePTP,         kPagePTPQuality,
    kPagePTPSMPTE, kPagePTPC37238, kPagePTPULB, kPagePTPSecurity,
};

// Where ShowPage inserts `page` into a notebook of `pageCount` pages: its own
// position, or the end while the notebook is shorter than that.
size_t UnitGroupDialogInsertPosition(UnitGroupDialogPage page, size_t pageCount);
