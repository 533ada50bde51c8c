#include "panel/KRTRCDaemonConfigPanel.h"

#include <functional>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include "common/DialogShell.h"
#include "common/OpenModalDialogs.h"
#include "common/ServiceWindows.h"
#include "graphics/KRTImages.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTUnitGroup.h"
#include "panel/PanelWindows.h"
#include "panel/ToolButtonTable.h"

wxIMPLEMENT_CLASS(KRTRCDaemonConfigPanel, wxPanel);

wxBEGIN_EVENT_TABLE(KRTRCDaemonConfigPanel, krtPanel)
  EVT_SIZE(KRTRCDaemonConfigPanel::OnSize)
  EVT_MENU_RANGE(kStatusDetailsMenuId, kStatusDetailsMenuId + kMenuRowCount - 1,
                 KRTRCDaemonConfigPanel::OnMenuStatusDetails)
  EVT_MENU_RANGE(kStatisticsSummaryMenuId, kStatisticsSummaryMenuId + kMenuRowCount - 1,
                 KRTRCDaemonConfigPanel::OnMenuStatisticsSummary)
wxEND_EVENT_TABLE()

KRTRCDaemonConfigPanel::KRTRCDaemonConfigPanel(PanelHost* host, krtNotebook* notebook, PanelRow* overviewRow,
                                               KRTRemoteConnection* connection)
    : host(host), overviewRow(overviewRow) {
  SetConnection(connection);
  Create(notebook, kPageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN,
         "panel");
  // The tab is there from the start; the controls come when the page is
  // first shown or asked for (nobody may ever open it).
  JoinNotebook();
  BindRowMenu();
}

KRTRCDaemonConfigPanel::~KRTRCDaemonConfigPanel() {
  CloseOwnedWindows();
  if (!retired) LeaveNotebook();
  host = nullptr;
  overviewRow = nullptr;
  SetConnection(nullptr);
  statusWindows.clear();
  summaryWindows.clear();
}

void KRTRCDaemonConfigPanel::SetConnection(KRTRemoteConnection* value) {
  if (value) value->AddRef();
  KRTRemoteConnection* old = connection;
  connection = value;
  if (old) old->Release();
}

wxBitmap KRTRCDaemonConfigPanel::GetBitmapResource(const wxString& name) {
  const std::array<const char*, kToolButtonCount>& names = ToolButtonImageNames();
  return ListedImage(name, names.data(), names.size());
}

// ---- lifecycle

void KRTRCDaemonConfigPanel::Discard(KRTRCDaemonConfigPanel* page, bool userLoggedOut) {
  if (page == nullptr) return;
  if (!userLoggedOut && page->preferencesWindow && page->preferencesWindow->GetWindow()->IsShown())
    EndServiceWindows(page->connection, GoneWhile::kPreferences);
  page->TellOpenedGroupsNotSent(userLoggedOut);
  if (page->handlerDepth == 0 && !AnyModalDialogOpen())
    delete page;
  else
    page->Retire();
}

void KRTRCDaemonConfigPanel::Retire() {
  if (retired) return;
  // What is open on the service acts on nothing now; the user hears of it
  // once everything has ended.
  EndServiceWindows(connection);
  // A handler of one of the page's windows may wait in a message box: the
  // windows only hide now and are destroyed with the page.
  for (KeptWindow* window : statusWindows) window->GetWindow()->Hide();
  for (KeptWindow* window : summaryWindows) window->GetWindow()->Hide();
  if (preferencesWindow) preferencesWindow->GetWindow()->Hide();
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
  const auto closeAll = [](std::vector<KeptWindow*>& list, const std::function<void(KeptWindow*)>& close) {
    while (!list.empty()) {
      KeptWindow* window = list.front();
      close(window);
      if (!list.empty() && list.front() == window) {
        list.erase(list.begin());
        window->GetWindow()->Destroy();
      }
    }
  };
  closeAll(statusWindows, [](KeptWindow* window) { window->CloseWindow(); });
  closeAll(summaryWindows, [](KeptWindow* window) { window->GetWindow()->Close(true); });
  if (preferencesWindow) {
    wxWindow* window = preferencesWindow->GetWindow();
    preferencesWindow = nullptr;
    window->Hide();
    window->Destroy();
  }
}

void KRTRCDaemonConfigPanel::LeaveNotebook() {
  if (host == nullptr) return;
  krtNotebook* notebook = host->GetNotebook();
  notebook->SetSelection(0);
  const int position = notebook->FindPage(this);
  if (position != wxNOT_FOUND) notebook->RemovePage(size_t(position));
  // Measured without the page: what is left may need less.
  host->FitPages();
}

KRTRCDaemonConfigPanel::HandlerScope::HandlerScope(KRTRCDaemonConfigPanel* page)
    : page(page), service(page->connection) {
  ++page->handlerDepth;
  // A handler reads the grid's rows and selection as the ticks left them.
  page->CatchUp();
}

KRTRCDaemonConfigPanel::HandlerScope::~HandlerScope() {
  --page->handlerDepth;
  page->DestroyWhenIdle();
}
