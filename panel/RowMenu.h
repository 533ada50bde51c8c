#pragma once
// The row menu of a right click on a grid cell: which entries, with which
// ids, and which of them can act.
#include <cstdint>
#include <vector>

enum RowMenuId : int {
  kRowMenuEditGroup = 21201,
  kRowMenuDeleteGroup = 21202,
  kRowMenuStartGroup = 21203,
  kRowMenuStopGroup = 21204,
  kRowMenuResetStatistics = 21205,
  kRowMenuStatusDetails = 21300,      // + row
  kRowMenuStatisticsSummary = 21600,  // + row
  kRowMenuRowIds = 256,               // rows the two ranges above can name
};

struct RowMenuEntry {
  int id;             // 0 for a separator
  const char* label;  // null for a separator
  bool enabled;
};

struct RowMenuInputs {
  bool servicePage = false;
  bool mayChangeGroups = false;  // the login role allows changes
  bool running = false;          // the clicked row's group runs
  int row = 0;
};

// A service's page: "Edit Group", "Delete Group", "Stop Group" or "Start
// Group" by the running flag, "Reset Group Statistics" (enabled only for a
// role that may change groups), a separator; every page: "Status Details"
// and "Statistics Summary" for the row, disabled from row 256 on, where their
// ids would name other commands. The Overview page offers the summary
// without a use for it: disabled there.
std::vector<RowMenuEntry> BuildRowMenu(const RowMenuInputs& in);

// Status details, from the row menu and from the tool button, stop at groups
// of more units than this.
constexpr uint32_t kStatusDetailsUnitLimit = 1000;
