#pragma once
// The fixed columns of a unit-group page's grid and how the page spreads its
// width over the visible ones.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

enum GroupGridColumn : int {
  kColDaemon = 0,
  kColStatus,
  kColId,
  kColName,
  kColOwner,
  kColMode,
  kColUnits,
  kColInterface,
  kColMacCache,
  kColNetworkProtocol,
  kColFirstAddress,
  kColGateway,
  kColDSCP,
  kColTimeout,
  kColProtocolParameters,
  kColVLAN,
  kColFailure,
  kColDate,
  kColRuntime,
  kGroupColumnCount
};

using GroupColumnFlags = std::array<bool, kGroupColumnCount>;

// "Daemon" .. "Runtime"; "Unknown" past the last column.
const char* GetGroupColumnLabel(unsigned column);

// The default visibility: "Daemon" only on the Overview page.
GroupColumnFlags DefaultColumnVisibility(bool overviewPage);

// Widths for the columns from their auto-sized widths: hidden columns get 0;
// the client width less the visible sum and 5 pixels is shared out over the
// visible columns in rounded shares, in column order, the column that finds
// less than a share left taking the rest. With nothing free, or no visible
// column, the visible ones keep their auto-sized widths.
std::vector<int> ComputeGroupColumnWidths(const std::vector<int>& autoWidths, const GroupColumnFlags& visible,
                                          int clientWidth);

// What Ctrl+C copies of the rows: the texts of their visible columns (the
// status ball has none), separated by tabs, a line a row.
struct GroupRowView;
std::string CopiedRowsText(const std::vector<GroupRowView>& rows, const GroupColumnFlags& visible);

// The tooltip of a cell: its whole text when the text is wider than the room
// the column gives it (the cell's width less a pixel on either side, where
// the grid draws it cut with an ellipsis); none when it fits.
std::string CutCellTooltip(const std::string& text, int textWidth, int columnWidth);
