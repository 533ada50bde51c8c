#include "editor/KRTRCUnitGroupDialog.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "editor/WorkingGroup.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"

wxIMPLEMENT_CLASS(KRTRCUnitGroupDialog, wxDialog);

wxBEGIN_EVENT_TABLE(KRTRCUnitGroupDialog, wxDialog)
  EVT_BUTTON(KRTRCUnitGroupDialog::kCancelId, KRTRCUnitGroupDialog::OnCancel)
  EVT_BUTTON(KRTRCUnitGroupDialog::kOkId, KRTRCUnitGroupDialog::OnOk)
wxEND_EVENT_TABLE()

namespace {

// The login user's name, read under the connection's lock.
std::string OwnerText(KRTRemoteConnection* connection) {
  KRTLock hold(connection);
  KRTRemoteUser* user = connection->GetUser();
  return user ? user->GetName() : "Anonymous";
}

}  // namespace

KRTRCUnitGroupDialog::KRTRCUnitGroupDialog(wxWindow* parent, KRTRemoteConnection* connection, KRTUnitGroup* group,
                                           bool edit) {
  Init();
  SetConnection(connection);
  const std::string owner = OwnerText(connection);
  auto daemon = KRTRef<KRTDaemon>::Share(connection->GetDaemon());
  SetUnitGroup(MakeWorkingGroup(*daemon, owner, group, edit).get());
  this->edit = edit;
  Create(parent, kDialogId, edit ? "Edit Unit Group" : "Add Unit Group", wxDefaultPosition, wxSize(400, 300),
         wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN | wxTAB_TRAVERSAL, "dialog");
  CreateControls();
  // Sized while every page is in the notebook, so that each fits later on.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  while (notebook->GetPageCount() > 0) notebook->RemovePage(0);
  ShowPage(kPageMain);
  ShowPage(kPageSpecial);
}

KRTRCUnitGroupDialog::~KRTRCUnitGroupDialog() {
  for (auto& list : controlledMasters) KRTReleaseAll(list);
  SetConnection(nullptr);
  SetUnitGroup(nullptr);
  // Pages out of the notebook are still its children and go with it.
}

void KRTRCUnitGroupDialog::Init() {
  topSizer = nullptr;
  notebook = nullptr;
  pagePanels.fill(nullptr);
  pageSizers.fill(nullptr);
  cancelButton = okButton = nullptr;
  connection = nullptr;
  workingGroup = nullptr;
  rememberedClockType = rememberedProfile = -1;
  controllerEditorOpen = controllerAddMode = controllersChanged = 0;
}

void KRTRCUnitGroupDialog::SetConnection(KRTRemoteConnection* value) { KRTReplaceRef(connection, value); }

void KRTRCUnitGroupDialog::SetUnitGroup(KRTUnitGroup* value) { KRTReplaceRef(workingGroup, value); }

void KRTRCUnitGroupDialog::ShowPage(int page) {
  if (page < 0 || page >= kUnitGroupDialogPageCount || !notebook) return;
  const auto which = UnitGroupDialogPage(page);
  krtPanel* panel = pagePanels[which];
  if (!panel || notebook->FindPage(panel) != wxNOT_FOUND) return;
  notebook->InsertPage(UnitGroupDialogInsertPosition(which, notebook->GetPageCount()), panel,
                       wxGetTranslation(kUnitGroupDialogPages[which].tabText), false);
}

void KRTRCUnitGroupDialog::OnCancel(wxCommandEvent& event) {
  EndModal(wxID_CANCEL);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnOk(wxCommandEvent&) {
  // The pages' checks and the writing of the working group come with the
  // pages; with none there is nothing to refuse.
  EndModal(wxID_OK);
}

void KRTRCUnitGroupDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(10));
  topSizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(topSizer);
  notebook = new krtNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  notebook->SetForegroundColour(LookFrameBlue());
  notebook->SetFont(LookBoldFont(9));
  for (UnitGroupDialogPage page : kUnitGroupDialogBuildOrder) CreatePage(page);
  topSizer->Add(notebook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  CreateButtonRow();
  // Escape and the close box act as Cancel.
  SetEscapeId(kCancelId);
}

void KRTRCUnitGroupDialog::CreatePage(UnitGroupDialogPage page) {
  const UnitGroupDialogPageInfo& info = kUnitGroupDialogPages[page];
  auto* panel = new krtPanel(notebook, info.panelId, wxDefaultPosition, wxDefaultSize, info.panelStyle, "panel");
  panel->SetForegroundColour(LookFrameBlue());
  panel->SetBackgroundColour(*wxWHITE);
  panel->SetFont(LookFont(9));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  sizer->Add(5, 5, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  // The page's rows go between the two spacers.
  sizer->Add(5, 5, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  notebook->AddPage(panel, wxGetTranslation(info.tabText), false);
  pagePanels[page] = panel;
  pageSizers[page] = sizer;
}

void KRTRCUnitGroupDialog::CreateButtonRow() {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  topSizer->Add(row, 0, wxEXPAND | wxALL, 5);
  row->Add(5, 5, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  cancelButton = new krtButton(this, kCancelId, wxGetTranslation("Cancel"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               "button");
  cancelButton->SetForegroundColour(LookFrameBlue());
  row->Add(cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
  okButton = new krtButton(this, kOkId, wxGetTranslation("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  okButton->SetForegroundColour(LookFrameBlue());
  row->Add(okButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
}
