/*
 * Labels the group grid's columns, picks their default visibility and does the grid's toolkit-free
 * arithmetic: spreading spare width over the visible columns, choosing when a cut cell gets a
 * tooltip and building the text that copied rows become.
 */
#include "panel/GroupGridColumns.h"

#include "panel/GroupRowView.h"

namespace {

// In the order of GroupGridColumn, so a column's enum value indexes its label.
const char* const kLabels[kGroupColumnCount] = {
    "Daemon",        "Status",         "ID",           "Name",         "Owner",
    "Mode",          "Units",          "Interface",    "MAC Cache",    "Netw. Protocol",
    "First Address", "Gateway",        "DSCP",         "Timeout (ms)", "Protocol Parameters",
    "VLAN",          "Failure",        "Date",         "Runtime"};

}  // namespace

const char* GetGroupColumnLabel(unsigned column) {
  return column < unsigned(kGroupColumnCount) ? kLabels[column] : "Unknown";
}

GroupColumnFlags DefaultColumnVisibility(bool overviewPage) {
  GroupColumnFlags visible{};
  for (int column : {kColStatus, kColId, kColOwner, kColMode, kColUnits, kColInterface, kColNetworkProtocol,
                     kColFirstAddress, kColProtocolParameters, kColRuntime})
    visible[column] = true;
  visible[kColDaemon] = overviewPage;
  return visible;
}

std::vector<int> ComputeGroupColumnWidths(const std::vector<int>& autoWidths, const GroupColumnFlags& visible,
                                          int clientWidth) {
  std::vector<int> widths(autoWidths.size(), 0);
  long sum = 0;
  int shown = 0;
  for (size_t i = 0; i < autoWidths.size(); ++i) {
    if (i >= visible.size() || !visible[i]) continue;
    widths[i] = autoWidths[i];
    sum += autoWidths[i];
    ++shown;
  }
  // For example, three visible columns of 100 in a width of 310 leave 5 free; the rounded share is
  // 2, so they get 102, 102 and 101. A share rounded down can leave a few pixels unassigned.
  const long free = long(clientWidth) - sum - 5;
  if (free <= 0 || shown == 0) return widths;
  const long share = long(double(free) / shown + 0.5);
  long rest = free;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i >= visible.size() || !visible[i]) continue;
    const long add = rest >= share ? share : rest;
    widths[i] += int(add);
    rest -= add;
  }
  return widths;
}

std::string CutCellTooltip(const std::string& text, int textWidth, int columnWidth) {
  constexpr int kTextMargin = 1;  // the grid's, on either side of a cell's text
  // A 60-pixel column gives 58 pixels of room: text 58 wide gets no tooltip, text 59 wide gets its
  // whole text, and a width of 0 gets none.
  return textWidth > 0 && textWidth > columnWidth - 2 * kTextMargin ? text : std::string();
}

std::string CopiedRowsText(const std::vector<GroupRowView>& rows, const GroupColumnFlags& visible) {
  std::string text;
  for (const GroupRowView& row : rows) {
    bool first = true;
    for (size_t column = 0; column < row.texts.size(); ++column) {
      // The status column is left out even when it is shown.
      if (!visible[column] || column == size_t(kColStatus)) continue;
      if (!first) text += '\t';
      text += row.texts[column];
      first = false;
    }
    text += '\n';
  }
  return text;
}
