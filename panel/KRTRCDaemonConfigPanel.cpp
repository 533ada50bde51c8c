#include "panel/KRTRCDaemonConfigPanel.h"

#include <functional>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "common/OpenModalDialogs.h"
#include "graphics/KRTImages.h"
#include "link/KRTRemoteConnection.h"
#include "panel/PanelWindows.h"
#include "panel/ToolButtonTable.h"

wxIMPLEMENT_CLASS(KRTRCDaemonConfigPanel, wxPanel);

wxBEGIN_EVENT_TABLE(KRTRCDaemonConfigPanel, krtPanel)
  EVT_SIZE(KRTRCDaemonConfigPanel::OnSize)
  EVT_GRID_CELL_RIGHT_CLICK(KRTRCDaemonConfigPanel::OnGridCellRightClick)
  EVT_GRID_CELL_LEFT_DCLICK(KRTRCDaemonConfigPanel::OnGridCellDoubleClick)
  EVT_GRID_LABEL_RIGHT_CLICK(KRTRCDaemonConfigPanel::OnGridLabelRightClick)
  EVT_GRID_SELECT_CELL(KRTRCDaemonConfigPanel::OnGridSelectCell)
  EVT_MENU_RANGE(kToggleColumnMenuId, kToggleColumnMenuId + kGroupColumnCount - 1,
                 KRTRCDaemonConfigPanel::OnToggleColumn)
  EVT_MENU(kResetColumnsMenuId, KRTRCDaemonConfigPanel::OnResetColumns)
  EVT_MENU(kEditGroupMenuId, KRTRCDaemonConfigPanel::OnMenuEditGroup)
  EVT_MENU(kDeleteGroupMenuId, KRTRCDaemonConfigPanel::OnMenuDeleteGroup)
  EVT_MENU(kStartGroupMenuId, KRTRCDaemonConfigPanel::OnMenuStartGroup)
  EVT_MENU(kStopGroupMenuId, KRTRCDaemonConfigPanel::OnMenuStopGroup)
  EVT_MENU(kResetStatisticsMenuId, KRTRCDaemonConfigPanel::OnMenuResetStatistics)
  EVT_MENU_RANGE(kStatusDetailsMenuId, kStatusDetailsMenuId + kMenuRowCount - 1,
                 KRTRCDaemonConfigPanel::OnMenuStatusDetails)
  EVT_MENU_RANGE(kStatisticsSummaryMenuId, kStatisticsSummaryMenuId + kMenuRowCount - 1,
                 KRTRCDaemonConfigPanel::OnMenuStatisticsSummary)
wxEND_EVENT_TABLE()

KRTRCDaemonConfigPanel::KRTRCDaemonConfigPanel(KRTRCMainDialog* mainDialog, krtNotebook* notebook,
                                               KRTRCDaemonOverviewPanel* overviewRow, KRTRemoteConnection* connection) {
  statusWindows.clear();
  summaryWindows.clear();
  Init();
  this->mainDialog = mainDialog;
  this->overviewRow = overviewRow;
  SetConnection(connection);
  Create(notebook, kPageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN,
         "panel");
  JoinNotebook();
  // The Overview page's tab is there from the start; its controls come when
  // it is first needed (nobody may ever open it).
  if (connection) BuildControls();
}

KRTRCDaemonConfigPanel::~KRTRCDaemonConfigPanel() {
  CloseOwnedWindows();
  if (!retired) LeaveNotebook();
  mainDialog = nullptr;
  overviewRow = nullptr;
  SetConnection(nullptr);
  statusWindows.clear();
  summaryWindows.clear();
}

void KRTRCDaemonConfigPanel::Init() {
  preferencesWindow = nullptr;
  pageSizer = nullptr;
  groupPanel = nullptr;
  toolSizer = nullptr;
  for (ButtonMember member : kToolButtonMembers) this->*member = nullptr;
  userLabel = nullptr;
  grid = nullptr;
  statisticsPanel = nullptr;
  statisticsTitle = nullptr;
  saveStatisticsButton = nullptr;
  macResolutionTitle = nullptr;
  ntpTitle = nullptr;
  statisticsLabels.clear();
  statisticsValues.clear();
  mainDialog = nullptr;
  overviewRow = nullptr;
  connection = nullptr;
}

void KRTRCDaemonConfigPanel::SetConnection(KRTRemoteConnection* value) {
  if (value) value->AddRef();
  KRTRemoteConnection* old = connection;
  connection = value;
  if (old) old->Release();
}

wxBitmap KRTRCDaemonConfigPanel::GetBitmapResource(const wxString& name) {
  return IsToolButtonImageName(name) ? KRTGetBitmapResource(name) : wxNullBitmap;
}

// ---- lifecycle

void KRTRCDaemonConfigPanel::Discard(KRTRCDaemonConfigPanel* page) {
  if (page == nullptr) return;
  if (page->handlerDepth == 0 && !AnyModalDialogOpen())
    delete page;
  else
    page->Retire();
}

void KRTRCDaemonConfigPanel::Retire() {
  if (retired) return;
  // A handler of one of the page's windows may wait in a message box: the
  // windows only hide now and are destroyed with the page.
  for (wxWindow* window : statusWindows) window->Hide();
  for (wxWindow* window : summaryWindows) window->Hide();
  if (preferencesWindow) preferencesWindow->Hide();
  LeaveNotebook();
  Hide();
  retired = true;
  overviewRow = nullptr;  // the row forgets the page and may go before it
  retiredCheck.SetOwner(this);
  Bind(wxEVT_TIMER, &KRTRCDaemonConfigPanel::OnRetiredCheck, this, retiredCheck.GetId());
  retiredCheck.Start(kRetiredCheckMilliseconds);
}

void KRTRCDaemonConfigPanel::DestroyWhenIdle() {
  if (!retired || destructionScheduled || handlerDepth > 0 || AnyModalDialogOpen()) return;
  destructionScheduled = true;
  retiredCheck.Stop();
  wxTheApp->ScheduleForDestruction(this);
}

void KRTRCDaemonConfigPanel::OnRetiredCheck(wxTimerEvent&) { DestroyWhenIdle(); }

void KRTRCDaemonConfigPanel::CloseOwnedWindows() {
  // Each window's own close hides it, takes it out of its list and destroys
  // it; one that does not is taken out and destroyed here, so that every
  // window goes and the loops end.
  const auto closeAll = [](std::vector<wxWindow*>& list, const std::function<void(wxWindow*)>& close) {
    while (!list.empty()) {
      wxWindow* window = list.front();
      close(window);
      if (!list.empty() && list.front() == window) {
        list.erase(list.begin());
        window->Destroy();
      }
    }
  };
  closeAll(statusWindows, [](wxWindow* window) { GetPanelWindowProvider().CloseStatusDetails(window); });
  closeAll(summaryWindows, [](wxWindow* window) { window->Close(true); });
  if (preferencesWindow) {
    preferencesWindow->Hide();
    preferencesWindow->Destroy();
    preferencesWindow = nullptr;
  }
}

void KRTRCDaemonConfigPanel::LeaveNotebook() {
  if (mainDialog == nullptr) return;
  krtNotebook* notebook = mainDialog->GetNotebook();
  notebook->SetSelection(0);
  mainDialog->GetContentSizer()->Layout();
  const int position = notebook->FindPage(this);
  if (position != wxNOT_FOUND) notebook->RemovePage(size_t(position));
}

KRTRCDaemonConfigPanel::HandlerScope::HandlerScope(KRTRCDaemonConfigPanel* page) : page(page) {
  ++page->handlerDepth;
  // A handler reads the grid's rows and selection as the ticks left them.
  page->CatchUp();
}

KRTRCDaemonConfigPanel::HandlerScope::~HandlerScope() {
  --page->handlerDepth;
  page->DestroyWhenIdle();
}
