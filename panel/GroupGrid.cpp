// The grid draws from its table (GroupGridTable), which reads from the model
// only the rows drawn; a refresh reads the rows in view again and redraws
// only their cells that changed, so that a tick costs what the grid shows,
// however many groups the services hold.
#include "panel/GroupGrid.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "common/ModelText.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupGridTable.h"
#include "panel/PanelWindows.h"

void GroupGrid::Create(wxWindow* parent, wxBoxSizer* sizer, wxWindow* owner, const Ids& gridIds,
                       KRTRemoteConnection* service, KRTRemoteControl* remoteControl, Actions given) {
  menuOwner = owner;
  ids = gridIds;
  connection = service;
  control = remoteControl;
  actions = std::move(given);
  columnVisible = DefaultColumnVisibility(IsOverview());
  auto* gridSizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(gridSizer, 1, wxEXPAND | wxALL, 10);
  grid = new krtGrid(parent, ids.grid, wxDefaultPosition, wxSize(-1, 100),
                     wxVSCROLL | wxHSCROLL | wxBORDER_SIMPLE | wxCLIP_CHILDREN, "grid");
  // The grid scrolls, and its columns are spread over whatever width it
  // gets: their widths are no width the page needs (a window that took
  // them for one would keep whatever width it once had).
  grid->SetMinSize(wxSize(0, 100));
  grid->SetFont(LookFont(9));
  grid->SetDefaultColSize(0, false);
  grid->SetDefaultRowSize(25, false);
  grid->SetColLabelSize(30);
  grid->SetRowLabelSize(0);
  gridSizer->Add(grid, 1, wxEXPAND, 5);
}

GroupGrid::~GroupGrid() {
  if (grid) grid->Destroy();
}

void GroupGrid::SetUp() {
  grid->SetLabelFont(LookFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, wxFONTFAMILY_DEFAULT));
  grid->SetDefaultCellFont(LookFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, wxFONTFAMILY_DEFAULT));
  grid->HideRowLabels();
  grid->DisableCellEditControl();
  grid->EnableEditing(false);
  grid->EnableGridLines(false);
  grid->EnableDragCell(false);
  grid->EnableDragColMove(false);
  grid->EnableDragColSize(false);
  grid->EnableDragGridSize(false);
  grid->EnableDragRowSize(false);
  grid->SetLabelBackgroundColour(LookFrameBlue());
  grid->SetLabelTextColour(LookHeaderWhite());
  grid->SetDefaultCellBackgroundColour(LookListBlue());
  grid->SetDefaultCellTextColour(LookFrameBlue());
  grid->SetCellHighlightPenWidth(0);
  // Selected rows must read well in both states: without the focus the grid
  // draws them on the theme's light button shadow, with the same text
  // colour as with the focus, so that colour is dark and the background
  // with the focus light.
  grid->SetSelectionBackground(LookPageWhite());
  grid->SetSelectionForeground(LookFrameBlue());
  grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  // A text wider than its column is cut with an ellipsis and shown whole
  // in the cell's tooltip, never drawn over its neighbours.
  grid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
  // The grid asks the table for the rows it draws: a service may hold tens
  // of thousands of groups.
  table = new GroupGridTable();
  grid->SetTable(table, true, wxGrid::wxGridSelectRows);
  grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &GroupGrid::OnCellRightClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &GroupGrid::OnCellDoubleClick, this);
  grid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &GroupGrid::OnLabelRightClick, this);
  grid->Bind(wxEVT_GRID_SELECT_CELL, &GroupGrid::OnSelectCell, this);
  grid->Bind(wxEVT_GRID_RANGE_SELECTED, &GroupGrid::OnRangeSelected, this);
  grid->Bind(wxEVT_KEY_DOWN, &GroupGrid::OnKeyDown, this);
  grid->GetGridWindow()->Bind(wxEVT_SIZE, &GroupGrid::OnGridSize, this);
  grid->GetGridWindow()->Bind(wxEVT_MOTION, &GroupGrid::OnMotion, this);
  grid->GetGridWindow()->Bind(wxEVT_LEAVE_WINDOW, &GroupGrid::OnLeave, this);
  menuOwner->Bind(wxEVT_MENU, &GroupGrid::OnToggleColumn, this, ids.firstColumn,
                  ids.firstColumn + kGroupColumnCount - 1);
  menuOwner->Bind(wxEVT_MENU, &GroupGrid::OnResetColumns, this, ids.resetColumns);
  const wxBitmap ball = KRTGetGridBall(true);
  if (ball.IsOk()) ballWidth = ball.GetWidth();
}

// ---- the rows

void GroupGrid::Refresh() {
  // The Overview shows rows of several services: nothing stays selected.
  if (IsOverview() && grid->IsSelection()) grid->ClearSelection();
  std::vector<GridService> services;
  const bool rebuild = connection ? ReadServiceRows(&services) : ReadOverviewRows(&services);
  // The groups are looked at again when the rows may stand for others: a
  // service's page at a rebuild, the Overview when its services or their
  // counts changed (it rebuilds its rows on every refresh).
  // Groups a look left unread are read at the next tick.
  const bool walk = (connection ? rebuild : OverviewChanged(services)) || extents.Unmeasured();
  const Marks marks = walk ? MarkSelection() : Marks();
  if (walk) WalkGroups(services, rebuild);
  table->Update(std::move(services), rebuild);
  if (walk) KeepSelection(marks);
  ShowOwedFocus();
  ShowChangedCells();
  // Columns fit every group's texts, measured when the groups changed: the
  // rows that happen to be read (scrolled past, or in view) do not move them.
  if (walk) FitColumns();
}

bool GroupGrid::ReadServiceRows(std::vector<GridService>* services) {
  // The address is read before the model's lock is taken: the connection's
  // lock never nests inside a model lock.
  const std::string daemonText = GetAddressText(connection);
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return true;  // no groups: no rows
  KRTLock hold(daemon.get());
  const size_t count = daemon->GetUnitGroupCount();
  // Groups the grid has no rows for are new: the rows are built again.
  const bool rebuild = daemon->GetRowsDirty() != 0 || rebuildOwed || count > table->Rows().RowCount();
  rebuildOwed = false;
  if (rebuild) daemon->SetRowsDirty(0);
  services->push_back({daemon, daemonText, count});
  return rebuild;
}

bool GroupGrid::ReadOverviewRows(std::vector<GridService>* services) {
  for (const KRTRef<KRTRemoteConnection>& service : control->GetConnections()) {
    if (!IsLoggedIn(service.get())) continue;
    std::string daemonText = GetAddressText(service.get());
    KRTRef<KRTDaemon> daemon = ShareDaemon(service.get());
    if (!daemon) continue;
    const size_t count = daemon->GetUnitGroupCount();
    services->push_back({std::move(daemon), std::move(daemonText), count});
  }
  // The services and their groups come and go without a flag of their own:
  // every refresh rebuilds the Overview's rows.
  return true;
}

bool GroupGrid::OverviewChanged(const std::vector<GridService>& services) {
  std::vector<std::pair<const void*, size_t>> now;
  for (const GridService& service : services) now.emplace_back(service.daemon.get(), service.groupCount);
  if (now == overviewServices && !rebuildOwed) return false;
  overviewServices = std::move(now);
  rebuildOwed = false;
  return true;
}

void GroupGrid::WalkGroups(const std::vector<GridService>& services, bool remeasure) {
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetDefaultCellFont());
  extents.Walk(services, remeasure, [&](const std::string& text) { return cellWidths.Width(dc, text); });
}

bool GroupGrid::ShowChangedCells() {
  const std::optional<std::pair<size_t, size_t>> shown = RowsInView();
  if (!shown) return false;
  const std::vector<GridCell> changed = table->Rows().Refresh(shown->first, shown->second);
  for (const GridCell& cell : changed) {
    const int row = int(cell.row);
    // The grid keeps the attribute it looked up last; a ball's is the row's
    // state.
    if (cell.column == kColStatus) grid->RefreshAttr(row, cell.column);
    grid->RefreshBlock(row, cell.column, row, cell.column);
  }
  return !changed.empty();
}

std::optional<std::pair<size_t, size_t>> GroupGrid::RowsInView() const {
  if (grid->GetNumberRows() == 0) return std::nullopt;
  const int top = grid->CalcUnscrolledPosition(wxPoint(0, 0)).y;
  const int height = std::max(grid->GetGridWindow()->GetClientSize().GetHeight(), 1);
  const int first = grid->YToRow(top, true);
  const int last = grid->YToRow(top + height - 1, true);
  if (first < 0 || last < first) return std::nullopt;
  return std::make_pair(size_t(first), size_t(last));
}

void GroupGrid::MarkRowsDirty() {
  if (!connection) return;
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (daemon) daemon->SetRowsDirty(1);
}

// ---- the selection

GroupRows GroupGrid::SelectedRows() const {
  GroupRows rows;
  if (grid == nullptr) return rows;
  for (const wxGridBlockCoords& block : grid->GetSelectedRowBlocks())
    for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void GroupGrid::FollowGroup(KRTUnitGroup* group, bool scrollTo) {
  followed = KRTRef<KRTUnitGroup>::Share(group);
  scrollToFollowed = scrollTo;
  followedSelection = SelectedRows();
  // Added or edited: its texts are measured anew.
  extents.Remeasure(group);
}

GroupGrid::Marks GroupGrid::MarkSelection() const {
  Marks marks;
  for (int row : SelectedRows())
    if (std::optional<GroupColumnExtents::Mark> mark = extents.MarkAt(size_t(row))) marks.selected.push_back(*mark);
  const int focused = grid->GetGridCursorRow();
  if (focused >= 0) {
    marks.focused = extents.MarkAt(size_t(focused));
    const std::optional<std::pair<size_t, size_t>> shown = RowsInView();
    marks.focusedInView = shown && size_t(focused) >= shown->first && size_t(focused) <= shown->second;
  }
  return marks;
}

void GroupGrid::KeepSelection(const Marks& marks) {
  // The groups stay selected wherever their rows now stand, and the focused
  // one stays in view; but a group the user has just added is selected
  // alone once its row is there, until the user selects something else.
  std::vector<GroupColumnExtents::Mark> selected = marks.selected;
  std::optional<GroupColumnExtents::Mark> focused = marks.focused;
  bool scroll = marks.focusedInView;
  if (followed && SelectedRows() == followedSelection) {
    const GroupColumnExtents::Mark mark{followed.get(), followed->GetId()};
    if (extents.RowOf(mark)) {
      selected = {mark};
      focused = mark;
      scroll = scroll || scrollToFollowed;
      followed = KRTRef<KRTUnitGroup>();
    }
  } else {
    followed = KRTRef<KRTUnitGroup>();
  }
  std::vector<size_t> rows;
  for (const GroupColumnExtents::Mark& mark : selected)
    if (std::optional<size_t> row = extents.RowOf(mark)) rows.push_back(*row);
  std::sort(rows.begin(), rows.end());
  SelectRows(rows);
  if (followed) followedSelection = SelectedRows();
  const std::optional<size_t> focusRow = focused ? extents.RowOf(*focused) : std::nullopt;
  if (!focusRow) return;
  const int column = std::max(grid->GetGridCursorCol(), 0);
  if (grid->GetGridCursorRow() != int(*focusRow)) grid->SetGridCursor(int(*focusRow), column);
  if (scroll) grid->MakeCellVisible(int(*focusRow), std::max(grid->GetFirstFullyVisibleColumn(), 0));
}

void GroupGrid::SelectRows(const std::vector<size_t>& rows) {
  // Runs of rows are selected as one block each: thousands of rows one by
  // one would each be checked against the blocks before them.
  if (SelectedRows() == GroupRows(rows.begin(), rows.end())) return;
  grid->BeginBatch();
  grid->ClearSelection();
  for (size_t first = 0; first < rows.size();) {
    size_t last = first;
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    grid->SelectBlock(int(rows[first]), 0, int(rows[last]), grid->GetNumberCols() - 1, true);
    first = last + 1;
  }
  grid->EndBatch();
}

void GroupGrid::SelectRowAlone(int row) {
  if (row < 0 || row >= grid->GetNumberRows()) return;
  SelectRows({size_t(row)});
  if (grid->GetGridCursorRow() != row) grid->SetGridCursor(row, std::max(grid->GetGridCursorCol(), 0));
  anchorRow = row;  // Shift extends the selection from it, as after a click on it
}

void GroupGrid::ShowRowAlone(int row) {
  SelectRowAlone(row);
  // A page shown for the first time gets its size from the toolkit later:
  // the row is scrolled into view again once the grid has its height.
  focusOwed = true;
  ShowOwedFocus();
}

void GroupGrid::ShowOwedFocus() {
  const int row = grid->GetGridCursorRow();
  if (!focusOwed || row < 0) return;
  grid->MakeCellVisible(row, std::max(grid->GetFirstFullyVisibleColumn(), 0));
  if (grid->GetGridWindow()->GetClientSize().GetHeight() >= grid->GetRowSize(row)) focusOwed = false;
}

void GroupGrid::OnGridSize(wxSizeEvent& event) {
  event.Skip();
  if (focusOwed) grid->CallAfter([this] { ShowOwedFocus(); });
}

void GroupGrid::ClearSelection() { grid->ClearSelection(); }

void GroupGrid::OnSelectCell(wxGridEvent& event) {
  // The Overview page shows rows of several services: nothing stays selected.
  if (IsOverview()) grid->ClearSelection();
  // A click starts the rows that Shift and the arrows extend.
  if (!movingByKey && !event.ShiftDown()) anchorRow = event.GetRow();
  event.Skip();
}

void GroupGrid::OnRangeSelected(wxGridRangeSelectEvent& event) {
  event.Skip();
  // The page shows what the selection sums and enables at once, not at the
  // next tick, once the toolkit has handled the click or key: a drag or a
  // key held down selects in many steps.
  if (selectionNoticeOwed) return;
  selectionNoticeOwed = true;
  grid->CallAfter([this] {
    selectionNoticeOwed = false;
    actions.selected();
  });
}

// ---- clicks

void GroupGrid::OnCellRightClick(wxGridEvent& event) {
  event.Skip();
  // The row menu acts on the clicked row alone.
  if (!IsOverview()) SelectRowAlone(event.GetRow());
  actions.menu(event.GetRow(), wxDefaultPosition);
}

void GroupGrid::OnCellDoubleClick(wxGridEvent& event) { actions.open(event.GetRow()); }

// ---- columns

void GroupGrid::OnLabelRightClick(wxGridEvent& event) {
  event.Skip();
  ShowColumnMenu();
}

void GroupGrid::ShowColumnMenu() {
  wxMenu menu;
  for (int column = 0; column < kGroupColumnCount; ++column) {
    menu.AppendCheckItem(ids.firstColumn + column, wxString::Format("%s", GetGroupColumnLabel(column)));
    menu.Check(ids.firstColumn + column, columnVisible[column]);
  }
  menu.AppendSeparator();
  menu.Append(ids.resetColumns, "Reset");
  GetPanelWindowProvider().ShowPopupMenu(menuOwner, &menu);
}

void GroupGrid::OnToggleColumn(wxCommandEvent& event) {
  const int column = event.GetId() - ids.firstColumn;
  if (column < 0 || column >= kGroupColumnCount) return;
  columnVisible[size_t(column)] = !columnVisible[size_t(column)];
  RebuildForColumns();
}

void GroupGrid::OnResetColumns(wxCommandEvent&) {
  columnVisible = DefaultColumnVisibility(IsOverview());
  RebuildForColumns();
}

void GroupGrid::RebuildForColumns() {
  // The rows are filled again, the selection kept by its groups.
  MarkRowsDirty();
  rebuildOwed = true;
  Refresh();
  FitColumns();
}

void GroupGrid::FitColumns() {
  if (grid == nullptr || grid->GetNumberCols() == 0) return;
  std::vector<int> autoWidths(size_t(grid->GetNumberCols()), 0);
  for (int column = 0; column < grid->GetNumberCols() && column < kGroupColumnCount; ++column)
    if (columnVisible[size_t(column)]) autoWidths[size_t(column)] = AutoColumnWidth(column);
  const std::vector<int> widths = ComputeGroupColumnWidths(autoWidths, columnVisible, grid->GetClientSize().GetWidth());
  bool batch = false;
  for (size_t column = 0; column < widths.size(); ++column) {
    if (grid->GetColSize(int(column)) == widths[column]) continue;
    if (!batch) grid->BeginBatch();
    batch = true;
    grid->SetColSize(int(column), widths[column]);
  }
  if (batch) grid->EndBatch();
}

int GroupGrid::AutoColumnWidth(int column) {
  // What wxGrid::AutoSizeColumn would give over every group: the widest
  // cell or the label, 10 pixels around it, at least the grid's minimum (no
  // column has one of its own).
  int extent = column == kColStatus ? (extents.GroupCount() > 0 ? ballWidth : 0) : extents.Widest(column);
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetLabelFont());
  extent = std::max(extent, labelWidths.Width(dc, GetGroupColumnLabel(unsigned(column))));
  const int width = extent > 0 ? extent + 10 : grid->GetDefaultColSize();
  return std::max(width, grid->GetColMinimalAcceptableWidth());
}

// ---- tooltips of cut cells

void GroupGrid::OnMotion(wxMouseEvent& event) {
  event.Skip();
  const wxPoint at = grid->CalcUnscrolledPosition(event.GetPosition());
  ShowCellTooltip(grid->YToRow(at.y), grid->XToCol(at.x));
}

void GroupGrid::OnLeave(wxMouseEvent& event) {
  event.Skip();
  ShowCellTooltip(-1, -1);
}

void GroupGrid::ShowCellTooltip(int row, int column) {
  std::string tip;
  if (row >= 0 && row < grid->GetNumberRows() && column >= 0 && column < kGroupColumnCount && column != kColStatus) {
    const std::string text = table->Rows().Row(size_t(row)).view.texts[size_t(column)];
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetDefaultCellFont());
    tip = CutCellTooltip(text, cellWidths.Width(dc, text), grid->GetColSize(column));
  }
  if (tip == shownTooltip) return;
  shownTooltip = tip;
  if (tip.empty())
    grid->GetGridWindow()->UnsetToolTip();
  else
    grid->GetGridWindow()->SetToolTip(ToDisplayText(tip));
}

void GroupGrid::TakeRowsDirty() {
  if (!connection) return;
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return;
  KRTLock hold(daemon.get());
  if (daemon->GetRowsDirty() == 0) return;
  daemon->SetRowsDirty(0);
  rebuildOwed = true;
}
