/*
 * A service's preferences dialog that keeps a working copy loaded from the connection's daemon
 * model. Five page objects build notebook pages from that copy and load it into them.
 * SetConnection swaps the held connection and reloads the copy, and Reload adds LoadPages on top.
 * On OK, OnOK shares the model, measures how many users the configuration can take, and asks
 * CheckServiceOk for a verdict. Depending on the verdict, it turns to the refused field, asks
 * about anonymous login, or applies the copy and closes.
 */
#include "prefs/KRTRCDaemonPreferencesDialog.h"

#include <wx/intl.h>
#include <wx/krtWx.h>
#include <wx/sizer.h>

#include <algorithm>

#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/ScreenFit.h"
#include "link/ConfigurationRoom.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "prefs/ApplyServicePreferences.h"
#include "prefs/pages/ServicePageRows.h"

wxIMPLEMENT_CLASS(KRTRCDaemonPreferencesDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(KRTRCDaemonPreferencesDialog, wxDialog)
  EVT_CLOSE(KRTRCDaemonPreferencesDialog::OnClose)
  EVT_BUTTON(KRTRCDaemonPreferencesDialog::kOkId, KRTRCDaemonPreferencesDialog::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

KRTRCDaemonPreferencesDialog::KRTRCDaemonPreferencesDialog(wxWindow* owner, KRTRemoteConnection* connection) {
  // The connection and working copy are set before Create, so the title and the pages built in
  // CreateControls read them.
  SetConnection(connection);
  const wxString title = wxString::Format("%s Preferences", wxString::FromUTF8(GetAddressText(connection)));
  Create(owner, kDialogId, title, wxDefaultPosition, wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
         "dialog");
  CreateControls();
  // Fitting comes after the controls exist, so the window's size takes them into account.
  FitToScreen(this);
}

KRTRCDaemonPreferencesDialog::~KRTRCDaemonPreferencesDialog() {
  // The controls go while the pages whose handlers they call are still there.
  DestroyChildren();
  // The reference is dropped only after the children are gone, and the copy's lists are cleared
  // with it.
  SetConnection(nullptr);
}

void KRTRCDaemonPreferencesDialog::SetConnection(KRTRemoteConnection* value) {
  // The same connection passed again stays held throughout.
  KRTReplaceRef(connection, value);
  // The lists are cleared even when the new connection is null or has no model, so the pages then
  // show empty lists.
  copy.users.clear();
  copy.interfaces.clear();
  if (!connection) return;
  if (KRTRef<KRTDaemon> model = ShareDaemon(connection)) LoadWorkingCopy(*model, copy);
}

void KRTRCDaemonPreferencesDialog::Reload() {
  // Passing the held connection again re-reads the copy from its model without giving up the
  // reference.
  SetConnection(connection);
  LoadPages();
}

wxBitmap KRTRCDaemonPreferencesDialog::GetBitmapResource(const wxString& name) {
  static const char* const kNames[] = {kPlusImage, kEditImage, kDeleteImage, kLoadImage, kExportImage};
  // Looks the name up in kNames; any name outside that list gets the null bitmap.
  return ListedImage(name, kNames);
}

// The dialog serves its service only while it is shown and the connection is still logged in.
bool KRTRCDaemonPreferencesDialog::ServesItsService() const { return IsShown() && IsLoggedIn(connection); }

void KRTRCDaemonPreferencesDialog::TurnToRefusedField(int field) { TurnToField(*notebook, *this, field); }

void KRTRCDaemonPreferencesDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(9));
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  notebook = new krtNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  notebook->SetForegroundColour(LookFrameBlue());
  notebook->SetFont(LookBoldFont(9));
  top->Add(notebook, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxLEFT | wxRIGHT, 10);

  AddPage(generalPage, kGeneralPageId, _("General      "));
  AddPage(usersPage, kUserPageId, _("User Database  "));
  AddPage(interfacesPage, kInterfacePageId, _("Interfaces  "));
  AddPage(addressingPage, kAddressingPageId, _("Addressing   "));
  AddPage(statisticsPage, kStatisticsPageId, _("Statistics    "));
  // As wide as the tab row, so that every page's tab is in sight.
  notebook->SetMinSize(wxSize(std::max(notebook->GetBestSize().x, notebook->GetTabRowWidth()), -1));

  AddCancelOkButtons(this, top, kOkId);
  // The pages are loaded only after all five are built.
  LoadPages();
}

void KRTRCDaemonPreferencesDialog::AddPage(ServicePage& page, int id, const wxString& title) {
  auto* panel = new krtPanel(notebook, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
  panel->SetForegroundColour(LookFrameBlue());
  panel->SetBackgroundColour(LookPageWhite());
  panel->SetFont(LookFont(9));
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  // false leaves the new page unselected, so the first page added stays the open one.
  notebook->AddPage(panel, title, false);
  // The rows get the static image lookup, so the page's image buttons can fetch their bitmaps.
  ServicePageRows rows(panel, &KRTRCDaemonPreferencesDialog::GetBitmapResource);
  page.Build(rows);
}

void KRTRCDaemonPreferencesDialog::LoadPages() {
  for (ServicePage* page :
       std::initializer_list<ServicePage*>{&generalPage, &usersPage, &interfacesPage, &addressingPage, &statisticsPage})
    page->Load();
}

void KRTRCDaemonPreferencesDialog::OnClose(wxCloseEvent&) { CloseWindow(); }

bool KRTRCDaemonPreferencesDialog::Show(bool show) {
  // Any question box over the dialog is ended before it hides.
  if (!show) EndBoxesOver(this);
  return wxDialog::Show(show);
}

void KRTRCDaemonPreferencesDialog::OnOK(wxCommandEvent& event) {
  // Without a connection the reference stays null, and OK does nothing.
  KRTRef<KRTDaemon> model = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!model) return;
  const ConfigurationRoom room = MeasureConfigurationRoom(*model);
  // The predicted user count is set against the room the model's configuration allows.
  const ServiceUserRoom users{UsersAfterWrite(*model, copy.users), room.users, room.fits};
  const ServiceOkVerdict verdict =
      CheckServiceOk(copy, generalPage.PortTexts(), model->GetAnonymousLogin() != 0, users);
  if (verdict.kind == ServiceOkVerdict::Kind::Refuse) {
    // The user is to change the field, which may be on another page than
    // the one open.
    TurnToField(*notebook, *this, verdict.field);
    ShowErrorBox(this, wxString::FromUTF8(verdict.message), "Error");
    return;
  }
  if (verdict.kind == ServiceOkVerdict::Kind::AskAnonymous) {
    const bool yes = AskQuestion(this, wxString::FromUTF8(verdict.message), "Attention");
    // The edits belong to a connection that may have gone with the question
    // open: its model is no longer the service's.
    if (!ServesItsService()) return ShowServiceGoneBox(GoneWhile::kQuestion, connection);
    // Answering No keeps the dialog open with its edits.
    if (!yes) return;
  }
  // The check has passed and the service is still served, so the copy is written and queued.
  ApplyServicePreferences(*connection, copy);
  CloseWindow();
  // The event is passed on to any further handlers after the window is closed.
  event.Skip();
}
