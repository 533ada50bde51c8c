#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/krtWx.h>

#include "common/ServiceWindows.h"
#include "panel/GroupCommands.h"
#include "panel/GroupGrid.h"
#include "panel/GroupsTick.h"
#include "panel/GroupsTickReader.h"
#include "panel/PanelHost.h"
#include "panel/ReplacingGroups.h"
#include "panel/RowMenu.h"
#include "panel/StatisticsArea.h"
#include "panel/SummarizedStatistics.h"
#include "panel/ToolButtonStates.h"
#include "panel/ToolRow.h"
#include "panel/WindowCountRule.h"
#include "panel/WindowsInPasses.h"

class KeptWindow;
class krtNotebook;
class wxBoxSizer;
class KRTDaemon;
class KRTRemoteConnection;

// One page of the main window's notebook: a logged-in service's page (with
// its connection and overview row) or, without them, the "Overview" page of
// every logged-in service. It shows the service's unit groups in a grid with
// a row of tool buttons above (ToolRow) and the summed statistics below
// (StatisticsArea), and refreshes them on every tick of the main window
// while it is the notebook's current page (its status and summary windows on
// every tick). Its controls have window ids of their own (below): what a
// user clicks and reads is found by them.
//
// Whoever creates a page deletes it; the notebook only holds it. A service
// page stands at 1 + the number of services listed before it that have a
// page; the Overview page stays last. A page whose service drops out while
// one of its own handlers waits in a modal dialog, or while any dialog or
// message box is open (a handler of one of its windows may wait in it), is
// retired instead: it leaves the notebook and hides its windows at once, ends
// the questions, file choosers and editors open on its service
// (common/ServiceWindows.h), and is destroyed, with its windows, once nothing
// waits any more.
class KRTRCDaemonConfigPanel : public krtPanel {
 public:
  enum {
    kPageId = 21000,
    kGroupPanelId = 21001,
    kToolButtonId = 21002,  // + ToolButton, 21002 .. 21017
    kUserTextId = 21018,
    kNoticeId = 21019,
    kGridId = 21030,
    kStatisticsPanelId = 21050,
    kStatisticsTitleId = 21051,
    kSaveStatisticsId = 21052,
    kStatisticsValueId = 21053,   // + row of kSummaryRows, 21053 .. 21093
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
  // Each window and each menu entry has an id of its own: the ranges stay
  // apart.
  static_assert(kToolButtonId + kToolButtonCount <= kUserTextId && kNoticeId < kGridId,
                "tool button ids run into the user text's or the grid's");
  static_assert(kStatisticsValueId + kSummaryValueCount <= kToggleColumnMenuId,
                "statistics value ids run into the column menu's");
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
  // its page. Unless the user asked for the logout, preferences left open
  // close unapplied with a word to the user.
  static void Discard(KRTRCDaemonConfigPanel* page, bool userLoggedOut = true);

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

  KRTRemoteConnection* GetConnection() const { return connection; }
  PanelHost* GetHost() const { return host; }
  // The selected rows in ascending order, read from the grid's blocks of
  // rows; none before the controls are there.
  GroupRows SelectedGroupRows() const { return groupGrid.SelectedRows(); }
  // Selects the grid's row alone, as the Overview's double click shows a
  // group on its service's page.
  void SelectGroupRow(int row);

  // The windows the page keeps (PanelWindows.h), which leave these lists
  // when they close.
  std::vector<KeptWindow*>& GetStatusWindows() { return statusWindows; }
  std::vector<KeptWindow*>& GetSummaryWindows() { return summaryWindows; }
  KeptWindow* GetPreferencesWindow() const { return preferencesWindow; }
  void SetPreferencesWindow(KeptWindow* window) { preferencesWindow = window; }

 protected:
  // Marks a handler of the page as running while it lives: a page retired
  // meanwhile is destroyed only after the last such scope has ended, and the
  // handler then changes nothing (it looks at `retired` after each modal
  // step). The dialogs the handler opens act on the page's service, and end
  // when it drops out.
  class HandlerScope {
   public:
    explicit HandlerScope(KRTRCDaemonConfigPanel* page);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    KRTRCDaemonConfigPanel* page;
    ServiceScope service;
  };

 private:
  // Layout.
  void JoinNotebook();
  void CreateGroupArea(wxBoxSizer* pageSizer);
  void CreateStatisticsArea(wxBoxSizer* pageSizer);
  ToolRow::Actions ToolActions();
  void OnFirstPaint(wxPaintEvent& event);

  // Lifecycle.
  void CloseOwnedWindows();
  void LeaveNotebook();
  void Retire();

  // Refresh.
  bool IsCurrentPage() const;
  void RefreshShownParts();
  void RequestStatistics(KRTDaemon* daemon);
  void CheckChangedSettings(KRTDaemon* daemon);
  void AskDiscardChanges();
  void ReportUnsentCommands();
  // One pass over the groups for the buttons and the summed statistics,
  // shown; on every refresh and as soon as the selection changed.
  void ShowGroups();
  void UpdateButtons(const GroupsTick& groups);
  void UpdateSummarizedStatistics(const GroupsTick& groups);

  // The page laid out for its size, the grid's columns fitted to it.
  void FitToSize();
  // What the grid's clicks ask of the page: the row menu, and the double
  // click's edit or, on the Overview page, its way to the group's page.
  void ShowRowMenu(int row, const wxPoint& at);
  void OpenRow(int row);

  // What the tool buttons, the row menu and (for Edit) a double click do.
  void AddGroup();
  void EditSelectedGroup();
  // Edits the group of the row, made the selection alone, for a role that
  // may change groups: a double click's row, or the focused one on Return.
  void EditGroupAt(int row);
  void DeleteSelectedGroups();
  void DeleteAllGroups();
  void StartSelectedGroups();
  void StopSelectedGroups();
  void StartAllGroups();
  void StopAllGroups();
  void ResetSelectedStatistics();
  void ResetAllStatistics();
  void ShowStatusDetails();
  void ShowStatisticsSummary();
  // Opens the windows a click asked for, as many as DecideWindowCount
  // allows, in passes (WindowsInPasses).
  void OpenCountedWindows(WindowKind kind, std::deque<WindowRequest> requests);
  void OpenPreferences();
  void DisconnectService();
  void OpenConfiguration();
  // Puts an opened file's groups in place once the service has answered the
  // deletes of those they replace; on the action and on every tick.
  void PlaceOpenedGroups(KRTDaemon& daemon);
  // The page goes while an opened file's groups wait: they were never sent,
  // and the user hears of it, and of why (the logout they asked for, the
  // service's deletes answered or not), once the tick has let go of the
  // link's lock.
  void TellOpenedGroupsNotSent(bool userLoggedOut);
  void SaveConfiguration();
  void SaveStatistics();

  // Handlers.
  void OnSize(wxSizeEvent& event);
  void BindRowMenu();
  void OnMenuStatusDetails(wxCommandEvent& event);
  void OnMenuStatisticsSummary(wxCommandEvent& event);
  void OnClearSelection(wxMouseEvent& event);

  std::vector<KeptWindow*> statusWindows;
  std::vector<KeptWindow*> summaryWindows;
  KeptWindow* preferencesWindow = nullptr;
  WindowsInPasses windowPasses;
  ReplacingGroups openedGroups;  // an opened file's, until the deletes are answered

  wxBoxSizer* pageSizer = nullptr;
  krtPanel* groupPanel = nullptr;
  ToolRow toolRow;
  GroupGrid groupGrid;
  StatisticsArea statistics;

  PanelHost* host = nullptr;
  PanelRow* overviewRow = nullptr;
  KRTRemoteConnection* connection = nullptr;
  GroupsTickReader groupsReader;
  bool built = false;
  // Ticks have left the grid, buttons and statistics alone since they were
  // last shown; with a rebuild of the rows owed to the model's flag.
  bool stale = false;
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
