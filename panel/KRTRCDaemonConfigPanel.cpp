#include "panel/KRTRCDaemonConfigPanel.h"

#include <wx/sizer.h>

#include "app/ConnectionAccess.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "app/ModelText.h"
#include "link/KRTRemoteConnection.h"

wxIMPLEMENT_CLASS(KRTRCDaemonConfigPanel, wxPanel);

wxBEGIN_EVENT_TABLE(KRTRCDaemonConfigPanel, krtPanel)
wxEND_EVENT_TABLE()

KRTRCDaemonConfigPanel::KRTRCDaemonConfigPanel(KRTRCMainDialog* mainDialog, krtNotebook* notebook,
                                               KRTRCDaemonOverviewPanel* overviewRow, KRTRemoteConnection* connection) {
  Init();
  this->mainDialog = mainDialog;
  this->overviewRow = overviewRow;
  SetConnection(connection);
  Create(notebook, kPageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN,
         "panel");
  CreateControls();
}

KRTRCDaemonConfigPanel::~KRTRCDaemonConfigPanel() {
  if (preferencesWindow) {
    preferencesWindow->Hide();
    preferencesWindow->Destroy();
    preferencesWindow = nullptr;
  }
  krtNotebook* notebook = mainDialog->GetNotebook();
  notebook->SetSelection(0);
  mainDialog->GetContentSizer()->Layout();
  const int position = notebook->FindPage(this);
  if (position != wxNOT_FOUND) notebook->RemovePage(position);
  mainDialog = nullptr;
  overviewRow = nullptr;
  SetConnection(nullptr);
}

void KRTRCDaemonConfigPanel::Init() {
  preferencesWindow = nullptr;
  mainDialog = nullptr;
  overviewRow = nullptr;
  connection = nullptr;
}

void KRTRCDaemonConfigPanel::SetConnection(KRTRemoteConnection* value) {
  if (value) value->AddRef();
  if (connection) connection->Release();
  connection = value;
}

void KRTRCDaemonConfigPanel::UpdateView(int) {}

size_t KRTRCDaemonConfigPanel::InsertPosition() const {
  size_t position = 1;
  for (KRTRCDaemonOverviewPanel* row : mainDialog->GetRows()) {
    if (row == overviewRow) break;
    if (row->GetConfigPanel()) ++position;
  }
  return position;
}

void KRTRCDaemonConfigPanel::CreateControls() {
  krtNotebook* notebook = mainDialog->GetNotebook();
  if (connection)
    notebook->InsertPage(InsertPosition(), this, ToDisplayText(GetAddressText(connection)), false);
  else
    notebook->AddPage(this, _("Overview"), false);
  SetSizer(new wxBoxSizer(wxVERTICAL));
  mainDialog->GetContentSizer()->Layout();
}
