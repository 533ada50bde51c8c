#pragma once
// The group grid of a unit-group page: the toolkit's grid, the table it
// draws from (GroupGridTable, which reads only the rows drawn), the columns
// the user chose and their widths, the selection over the rebuilds of the
// rows, its keys and the tooltips of cut cells. It reads its rows itself, from the
// page's service or, on the Overview page, from every logged-in service;
// what a click means for the groups (the editor, the row menu, the jump to a
// service's page) it leaves to the page through its Actions.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/defs.h>

#include "model/KRTRef.h"
#include "panel/GridTextWidths.h"
#include "panel/GroupColumnExtents.h"
#include "panel/GroupCommands.h"
#include "panel/GroupGridColumns.h"

class GroupGridTable;
class krtGrid;
class KRTRemoteConnection;
class KRTRemoteControl;
class KRTUnitGroup;
class wxBoxSizer;
class wxCommandEvent;
class wxGridEvent;
class wxGridRangeSelectEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPoint;
class wxSizeEvent;
class wxWindow;
struct GridService;

class GroupGrid {
 public:
  // What the grid's clicks and keys ask of the page.
  struct Actions {
    std::function<void(int row)> open;                     // a double click on a row, or Return on the focused one
    std::function<void()> remove;                          // Delete: the selected groups, after the question
    std::function<void()> selected;                        // the selection changed, by the user or a rebuild
    std::function<void(int row, const wxPoint& at)> menu;  // the row menu, at a place of the page's or the pointer
  };
  // The ids the grid gives its window and its column menu's entries
  // (firstColumn + column, then reset); the menu's commands come back to
  // `menuOwner`, the page.
  struct Ids {
    wxWindowID grid;
    int firstColumn;
    int resetColumns;
  };

  GroupGrid() = default;
  // The grid's window goes first: its handlers are this object's, and the
  // page destroys its windows only after its members.
  ~GroupGrid();
  GroupGrid(const GroupGrid&) = delete;
  GroupGrid& operator=(const GroupGrid&) = delete;

  // Builds the grid on `parent` into `sizer`. A service's page gives its
  // connection; the Overview page none, and the remote control whose
  // logged-in services make its rows.
  void Create(wxWindow* parent, wxBoxSizer* sizer, wxWindow* menuOwner, const Ids& ids, KRTRemoteConnection* connection,
              KRTRemoteControl* control, Actions actions);
  // Fonts, colours and behaviour, once the page has its own font.
  void SetUp();
  krtGrid* Control() const { return grid; }
  // The selected rows in ascending order. The toolkit's own list of them
  // checks each row against those before it: seconds for tens of thousands.
  GroupRows SelectedRows() const;

  // Brings the rows up to date with the model: rebuilt when the service's
  // rows-dirty flag is set, a rebuild is owed or groups came; otherwise only
  // the cells in view that changed are drawn again.
  void Refresh();
  // A page not seen takes its service's rows-dirty flag as the refresh
  // would, so that the service's other windows see it for one tick only;
  // the grid owes itself the rebuild.
  void TakeRowsDirty();
  // Spreads the page's width over the visible columns.
  void FitColumns();

  // A group the user has just added or edited: the next rebuild that finds
  // it selects it alone (scrolled into view if asked), unless the user
  // selects something else first; its texts are measured anew.
  void FollowGroup(KRTUnitGroup* group, bool scrollTo);
  // Selects the row alone, focused and scrolled into view, as the
  // Overview's double click shows a group on its service's page.
  void ShowRowAlone(int row);
  void ClearSelection();

 private:
  // Selects the row alone and focuses it.
  void SelectRowAlone(int row);
  bool IsOverview() const { return connection == nullptr; }
  bool ReadServiceRows(std::vector<GridService>* services);
  bool ReadOverviewRows(std::vector<GridService>* services);
  bool ShowChangedCells();
  std::optional<std::pair<size_t, size_t>> RowsInView() const;
  // The groups of the selected rows and of the focused row, by the last
  // look at the groups, and their rows again after the next.
  struct Marks {
    std::vector<GroupColumnExtents::Mark> selected;
    std::optional<GroupColumnExtents::Mark> focused;
    bool focusedInView = false;
  };
  Marks MarkSelection() const;
  void KeepSelection(const Marks& marks);
  void SelectRows(const std::vector<size_t>& rows);
  bool OverviewChanged(const std::vector<GridService>& services);
  void WalkGroups(const std::vector<GridService>& services, bool remeasure);
  int AutoColumnWidth(int column);
  void ShowCellTooltip(int row, int column);
  void MarkRowsDirty();
  void RebuildForColumns();
  void ShowColumnMenu();

  void OnCellRightClick(wxGridEvent& event);
  void OnCellDoubleClick(wxGridEvent& event);
  void OnLabelRightClick(wxGridEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnRangeSelected(wxGridRangeSelectEvent& event);
  void OnToggleColumn(wxCommandEvent& event);
  void OnResetColumns(wxCommandEvent& event);
  void ShowOwedFocus();
  void OnGridSize(wxSizeEvent& event);
  // The keys (GroupGridKeys.cpp).
  enum class KeyMove { kSelect, kExtend, kFocus };
  void OnKeyDown(wxKeyEvent& event);
  bool OnMoveKey(const wxKeyEvent& event);
  void MoveFocus(int row, KeyMove move);
  void ShowMenuAtFocus();
  void SelectAllRows();
  void CopySelectedRows();
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);

  krtGrid* grid = nullptr;
  GroupGridTable* table = nullptr;  // the grid's, which deletes it
  wxWindow* menuOwner = nullptr;
  Ids ids{};
  KRTRemoteConnection* connection = nullptr;  // the page holds the reference
  KRTRemoteControl* control = nullptr;
  Actions actions;
  GroupColumnFlags columnVisible{};

  GridTextWidths cellWidths;
  GridTextWidths labelWidths;
  int ballWidth = 16;
  GroupColumnExtents extents;
  // The Overview's services and their group counts at the last look.
  std::vector<std::pair<const void*, size_t>> overviewServices;
  std::string shownTooltip;  // the grid's, over a cell whose text is cut
  bool rebuildOwed = false;
  int anchorRow = -1;                // where a selection that Shift extends began
  bool movingByKey = false;          // the focus moves by a key, not by a click
  bool selectionNoticeOwed = false;  // Actions::selected is queued
  bool focusOwed = false;            // the focused row is to be scrolled into view once the grid has its height
  // The group a rebuild selects alone (FollowGroup), and the selection the
  // grid had then: a user's own selection ends the following.
  KRTRef<KRTUnitGroup> followed;
  GroupRows followedSelection;
  bool scrollToFollowed = false;
};
