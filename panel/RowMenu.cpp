/*
 * Builds the right-click row menu as a list of entries. The group commands, followed by a
 * separator, appear only on a service's page, and the two per-row entries have ids offset by the
 * row.
 */
#include "panel/RowMenu.h"

std::vector<RowMenuEntry> BuildRowMenu(const RowMenuInputs& in) {
  std::vector<RowMenuEntry> menu;
  if (in.servicePage) {
    const bool change = in.mayChangeGroups;
    menu.push_back({kRowMenuEditGroup, "Edit Group", change});
    menu.push_back({kRowMenuDeleteGroup, "Delete Group", change});
    if (in.running) {
      menu.push_back({kRowMenuStopGroup, "Stop Group", change});
    } else {
      menu.push_back({kRowMenuStartGroup, "Start Group", change});
    }
    menu.push_back({kRowMenuResetStatistics, "Reset Group Statistics", change});
    // An id of 0 with a null label marks the separator.
    menu.push_back({0, nullptr, true});
  }
  // Rows 0 through 255 are enabled, while negative rows and rows from 256 on are disabled, though
  // their ids are still computed.
  const bool named = in.row >= 0 && in.row < kRowMenuRowIds;
  menu.push_back({kRowMenuStatusDetails + in.row, "Status Details", named});
  menu.push_back({kRowMenuStatisticsSummary + in.row, "Statistics Summary", named && in.servicePage});
  return menu;
}
