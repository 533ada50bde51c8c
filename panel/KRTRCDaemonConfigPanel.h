#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <wx/krtWx.h>

#include "panel/GridTextWidths.h"
#include "panel/GroupGridColumns.h"
#include "panel/GroupRowView.h"
#include "panel/PanelHost.h"
#include "panel/RowMenu.h"
#include "panel/SummarizedStatistics.h"
#include "panel/ToolButtonStates.h"

class KeptWindow;
class krtNotebook;
class wxBoxSizer;
class wxGridEvent;
class KRTDaemon;
class KRTRemoteConnection;

// One page of the main window's notebook: a logged-in service's page (with
// its connection and overview row) or, without them, the "Overview" page of
// every logged-in service. It shows the service's unit groups in a grid with
// a row of tool buttons above and the summed statistics below, and refreshes
// them on every tick of the main window while it is the notebook's current
// page (its status and summary windows on every tick).
//
// Whoever creates a page deletes it; the notebook only holds it. A service
// page stands at 1 + the number of services listed before it that have a
// page; the Overview page stays last. A page whose service drops out while
// one of its own handlers waits in a modal dialog, or while any dialog or
// message box is open (a handler of one of its windows may wait in it), is
// retired instead: it leaves the notebook and hides its windows at once and
// is destroyed, with them, once nothing waits any more.
class KRTRCDaemonConfigPanel : public krtPanel {
 public:
  enum {
    kPageId = 21000,
    kGroupPanelId = 21001,
    kGridId = 21030,
    kStatisticsPanelId = 21050,
    kToggleColumnMenuId = 21100,  // + column, 21100 .. 21118
    kResetColumnsMenuId = 21200,
    // The row menu's entries carry the ids its builder gives them.
    kEditGroupMenuId = kRowMenuEditGroup,
    kDeleteGroupMenuId = kRowMenuDeleteGroup,
    kStartGroupMenuId = kRowMenuStartGroup,
    kStopGroupMenuId = kRowMenuStopGroup,
    kResetStatisticsMenuId = kRowMenuResetStatistics,
    kStatusDetailsMenuId = kRowMenuStatusDetails,          // + row, 21300 .. 21555
    kStatisticsSummaryMenuId = kRowMenuStatisticsSummary,  // + row, 21600 .. 21855
    kMenuRowCount = kRowMenuRowIds,
  };
  // Each menu id names one command: the ranges stay apart.
  static_assert(kToggleColumnMenuId + kGroupColumnCount <= kResetColumnsMenuId, "column ids run into Reset");
  static_assert(kResetColumnsMenuId < kEditGroupMenuId && kResetStatisticsMenuId < kStatusDetailsMenuId,
                "row menu ids overlap the column menu's");
  static_assert(kStatusDetailsMenuId + kMenuRowCount <= kStatisticsSummaryMenuId,
                "status details ids run into the summary's");

  KRTRCDaemonConfigPanel(PanelHost* host, krtNotebook* notebook, PanelRow* overviewRow, KRTRemoteConnection* connection);
  ~KRTRCDaemonConfigPanel() override;

  // Takes the page out of the notebook at once and deletes it now, or, while
  // one of its handlers is still running or a modal dialog is open, as soon
  // as neither is the case. The overview row calls this in place of deleting
  // its page.
  static void Discard(KRTRCDaemonConfigPanel* page);
  bool IsRetired() const { return retired; }

  // Replaces the page's connection reference (none allowed).
  void SetConnection(KRTRemoteConnection* value);
  // The compiled-in 32 x 32 image of a tool button by its resource name;
  // the null bitmap for any other name.
  static wxBitmap GetBitmapResource(const wxString& name);

  // Builds the page's controls unless they are there. Every page builds
  // them when it is first shown or first asked for: a service's page that
  // nobody opens holds no windows, and the main window's layout passes and
  // its closing do not walk hundreds of them per service.
  void BuildControls();
  bool IsBuilt() const { return built; }

  // The periodic refresh, with the tick phase 0..3. A page that cannot be
  // seen refreshes only what other windows show (its status and summary
  // windows and their requests) and keeps the rest for CatchUp.
  void UpdateView(int phase);
  // Brings the grid, the tool buttons and the summed statistics up to date
  // after ticks that left them alone, and lays the page out for a size that
  // came while it was hidden; nothing when neither happened.
  void CatchUp();
  // A page the notebook does not show leaves its windows out of the idle
  // pass that follows every tick: they have nothing to do until it is shown.
  bool SendIdleEvents(wxIdleEvent& event) override;
  void RefreshGrid();
  void UpdateButtons();
  void UpdateSummarizedStatistics();
  void ResetColumnVisibility();
  void RebuildColumns();
  // The width wxGrid::AutoSizeColumn would give the column, from cached
  // text widths.
  int AutoColumnWidth(int column);

  bool IsOverviewPage() const { return connection == nullptr; }
  KRTRemoteConnection* GetConnection() const { return connection; }
  PanelHost* GetHost() const { return host; }
  // The page's controls, built first if they are not there yet.
  krtGrid* GetGrid() { return Built().grid; }
  // The grid if the controls are there; none, and so no selection, before.
  const krtGrid* FindGrid() const { return grid; }
  krtPanel* GetGroupPanel() { return Built().groupPanel; }
  krtPanel* GetStatisticsPanel() { return Built().statisticsPanel; }
  krtStaticText* GetUserLabel() { return Built().userLabel; }
  krtStaticText* GetStatisticsTitle() { return Built().statisticsTitle; }
  krtModernButton* GetSaveStatisticsButton() { return Built().saveStatisticsButton; }
  krtModernButton* GetToolButton(ToolButton button) { return Built().*kToolButtonMembers[button]; }
  const std::vector<krtValueText*>& GetStatisticsValues() { return Built().statisticsValues; }
  const GroupColumnFlags& GetColumnVisible() const { return columnVisible; }
  std::vector<KeptWindow*>& GetStatusWindows() { return statusWindows; }
  std::vector<KeptWindow*>& GetSummaryWindows() { return summaryWindows; }
  KeptWindow* GetPreferencesWindow() const { return preferencesWindow; }
  void SetPreferencesWindow(KeptWindow* window) { preferencesWindow = window; }

  // The actions of the selected rows that a tool button, the row menu and
  // (for Edit) a double click share.
  void EditSelectedGroup();
  void DeleteSelectedGroups();
  void StartSelectedGroups();
  void StopSelectedGroups();
  void ResetSelectedStatistics();
  // Lays the page out for its size and fits the grid's columns to it.
  void FitToSize();

  // Handlers (public for the tests, which drive them like the toolkit).
  void OnSize(wxSizeEvent& event);
  void OnGridCellRightClick(wxGridEvent& event);
  void OnGridCellDoubleClick(wxGridEvent& event);
  void OnGridLabelRightClick(wxGridEvent& event);
  void OnGridSelectCell(wxGridEvent& event);
  void OnToggleColumn(wxCommandEvent& event);
  void OnResetColumns(wxCommandEvent& event);
  void OnMenuEditGroup(wxCommandEvent& event);
  void OnMenuDeleteGroup(wxCommandEvent& event);
  void OnMenuStartGroup(wxCommandEvent& event);
  void OnMenuStopGroup(wxCommandEvent& event);
  void OnMenuResetStatistics(wxCommandEvent& event);
  void OnMenuStatusDetails(wxCommandEvent& event);
  void OnMenuStatisticsSummary(wxCommandEvent& event);
  void OnClearSelection(wxMouseEvent& event);
  void OnAddGroup(wxMouseEvent& event);
  void OnEditGroup(wxMouseEvent& event);
  void OnDeleteGroups(wxMouseEvent& event);
  void OnDeleteAllGroups(wxMouseEvent& event);
  void OnOpenConfiguration(wxMouseEvent& event);
  void OnSaveConfiguration(wxMouseEvent& event);
  void OnStartAllGroups(wxMouseEvent& event);
  void OnStopAllGroups(wxMouseEvent& event);
  void OnStartGroups(wxMouseEvent& event);
  void OnStopGroups(wxMouseEvent& event);
  void OnShowStatusDetails(wxMouseEvent& event);
  void OnShowStatisticsSummary(wxMouseEvent& event);
  void OnResetAllStatistics(wxMouseEvent& event);
  void OnResetStatistics(wxMouseEvent& event);
  void OnPreferences(wxMouseEvent& event);
  void OnDisconnect(wxMouseEvent& event);
  void OnSaveStatistics(wxMouseEvent& event);

 protected:
  // Marks a handler of the page as running while it lives: a page retired
  // meanwhile is destroyed only after the last such scope has ended, and the
  // handler then changes nothing (it asks IsRetired after each modal step).
  class HandlerScope {
   public:
    explicit HandlerScope(KRTRCDaemonConfigPanel* page);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    KRTRCDaemonConfigPanel* page;
  };

 private:
  using ButtonMember = krtModernButton* KRTRCDaemonConfigPanel::*;
  static const ButtonMember kToolButtonMembers[kToolButtonCount];

  // Layout.
  KRTRCDaemonConfigPanel& Built() {
    BuildControls();
    return *this;
  }
  void JoinNotebook();
  size_t InsertPosition() const;
  void CreateGroupArea(wxBoxSizer* pageSizer);
  void CreateToolRow(wxBoxSizer* groupSizer);
  void CreateGrid(wxBoxSizer* groupSizer);
  void CreateStatisticsArea(wxBoxSizer* pageSizer);
  void CreateStatisticsColumn(int column, wxBoxSizer* columnSizer);
  void BindClicks();
  void SetUpGrid();
  void OnFirstPaint(wxPaintEvent& event);

  // Lifecycle.
  void CloseOwnedWindows();
  void LeaveNotebook();
  void Retire();

  // Refresh.
  bool IsCurrentPage() const;
  void RefreshShownParts();
  void KeepRowsDirty();
  void RequestStatistics(KRTDaemon* daemon);
  void CheckChangedSettings(KRTDaemon* daemon);
  void AskDiscardChanges();
  void ReportUnsentCommands();
  bool ReadServiceRows(std::vector<GroupRowView>* rows);
  void ReadOverviewRows(std::vector<GroupRowView>* rows);
  bool ShowRows(const std::vector<GroupRowView>& rows);
  void ShowCell(int row, int column, const std::string& text);
  void ShowBall(int row, bool running);
  void FitColumns();
  void MarkRowsDirty();
  ToolButtonInputs ReadButtonInputs() const;
  void ShowStatistics(const std::vector<std::string>& values);

  std::vector<KeptWindow*> statusWindows;
  std::vector<KeptWindow*> summaryWindows;
  KeptWindow* preferencesWindow = nullptr;

  wxBoxSizer* pageSizer = nullptr;
  krtPanel* groupPanel = nullptr;
  wxBoxSizer* toolSizer = nullptr;
  krtModernButton* addGroupButton = nullptr;
  krtModernButton* editGroupButton = nullptr;
  krtModernButton* deleteGroupsButton = nullptr;
  krtModernButton* deleteAllGroupsButton = nullptr;
  krtModernButton* openConfigurationButton = nullptr;
  krtModernButton* saveConfigurationButton = nullptr;
  krtModernButton* startAllGroupsButton = nullptr;
  krtModernButton* stopAllGroupsButton = nullptr;
  krtModernButton* startGroupsButton = nullptr;
  krtModernButton* stopGroupsButton = nullptr;
  krtModernButton* statusDetailsButton = nullptr;
  krtModernButton* statisticsSummaryButton = nullptr;
  krtModernButton* resetAllStatisticsButton = nullptr;
  krtModernButton* resetStatisticsButton = nullptr;
  krtStaticText* userLabel = nullptr;
  krtModernButton* preferencesButton = nullptr;
  krtModernButton* disconnectButton = nullptr;
  krtGrid* grid = nullptr;
  krtPanel* statisticsPanel = nullptr;
  krtStaticText* statisticsTitle = nullptr;
  krtModernButton* saveStatisticsButton = nullptr;
  krtStaticText* macResolutionTitle = nullptr;
  krtStaticText* ntpTitle = nullptr;
  std::vector<krtStaticText*> statisticsLabels;
  std::vector<krtValueText*> statisticsValues;

  PanelHost* host = nullptr;
  PanelRow* overviewRow = nullptr;
  KRTRemoteConnection* connection = nullptr;
  GroupColumnFlags columnVisible{};

  // What the grid shows, row by row, so that a refresh touches only the
  // cells whose text changed. A ball of -1 means the cell has no renderer.
  struct ShownRow {
    std::array<std::string, kGroupColumnCount> texts;
    int ball = -1;
  };
  std::vector<ShownRow> shownRows;
  GridTextWidths cellWidths;
  int ballWidth = 16;
  size_t rowsPastGroups = 0;  // trailing rows of the last refresh that had no group
  std::vector<std::string> shownStatistics;
  bool built = false;
  // Ticks have left the grid, buttons and statistics alone since they were
  // last shown; with a rebuild of the rows owed to the model's flag.
  bool stale = false;
  bool rebuildOwed = false;
  bool layoutOwed = false;  // a size came while the page was hidden
  // Destroys a retired page once no handler of its own runs and no dialog is
  // open; the page's windows go with it.
  void DestroyWhenIdle();
  void OnRetiredCheck(wxTimerEvent& event);

  static const int kRetiredCheckMilliseconds = 250;
  int handlerDepth = 0;
  bool retired = false;
  bool destructionScheduled = false;
  wxTimer retiredCheck;
  bool discardQuestionPending = false;

  wxDECLARE_CLASS(KRTRCDaemonConfigPanel);
  wxDECLARE_EVENT_TABLE();
};
