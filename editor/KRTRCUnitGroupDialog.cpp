#include "editor/KRTRCUnitGroupDialog.h"

#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/FieldFilter.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "editor/DialogFit.h"
#include "editor/PageRowBuilder.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/UnitGroupFieldTable.h"
#include "editor/WorkingGroup.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

wxIMPLEMENT_CLASS(KRTRCUnitGroupDialog, wxDialog);

wxBEGIN_EVENT_TABLE(KRTRCUnitGroupDialog, wxDialog)
  EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, KRTRCUnitGroupDialog::OnPageChanged)
  EVT_CHOICE(kIdSimulationMode, KRTRCUnitGroupDialog::OnSimulationModeChoice)
  EVT_CHOICE(kIdNetworkProtocol, KRTRCUnitGroupDialog::OnNetworkProtocolChoice)
  EVT_CHECKBOX(kIdGateway, KRTRCUnitGroupDialog::OnGatewayCheck)
  EVT_CHOICE(kIdDscp, KRTRCUnitGroupDialog::OnDscpChoice)
  EVT_CHECKBOX(kIdVlanTagging, KRTRCUnitGroupDialog::OnVlanTaggingCheck)
  EVT_CHECKBOX(kIdFailureSimulation, KRTRCUnitGroupDialog::OnFailureSimulationCheck)
  EVT_CHECKBOX(kIdDateSimulation, KRTRCUnitGroupDialog::OnDateSimulationCheck)
  EVT_CHOICE(kIdNtpReferenceIdType, KRTRCUnitGroupDialog::OnNtpReferenceIdTypeChoice)
  EVT_CHOICE(kIdNtpReferenceClock, KRTRCUnitGroupDialog::OnNtpReferenceClockChoice)
  EVT_CHOICE(kIdNtpSourcePort, KRTRCUnitGroupDialog::OnNtpSourcePortChoice)
  EVT_CHECKBOX(kIdNtpAuthentication, KRTRCUnitGroupDialog::OnNtpAuthenticationCheck)
  EVT_CHECKBOX(kIdNtpClientSimulation, KRTRCUnitGroupDialog::OnNtpClientSimulationCheck)
  EVT_CHOICE(kIdNtpPollingInterval, KRTRCUnitGroupDialog::OnNtpPollingIntervalChoice)
  EVT_CHOICE(kIdPtpVersion, KRTRCUnitGroupDialog::OnPtpVersionChoice)
  EVT_CHOICE(kIdPtpTransmissionType, KRTRCUnitGroupDialog::OnTransmissionTypeChoice)
  EVT_CHOICE(kIdPtpClockType, KRTRCUnitGroupDialog::OnClockTypeChoice)
  EVT_CHOICE(kIdPtpProfile, KRTRCUnitGroupDialog::OnProfileChoice)
  EVT_CHOICE(kIdPtpProfileVersion, KRTRCUnitGroupDialog::OnProfileVersionChoice)
  EVT_CHOICE(kIdPtpSubdomain, KRTRCUnitGroupDialog::OnSubdomainChoice)
  EVT_CHOICE(kIdPtpDelayMechanism, KRTRCUnitGroupDialog::OnDelayMechanismChoice)
  EVT_CHECKBOX(kIdPtpLoadBalancing, KRTRCUnitGroupDialog::OnLoadBalancingCheck)
  EVT_CHECKBOX(kIdPtpAlternateMaster, KRTRCUnitGroupDialog::OnAlternateMasterCheck)
  EVT_CHECKBOX(kIdPtpSecurityMechanism, KRTRCUnitGroupDialog::OnSecurityMechanismCheck)
  EVT_CHOICE(kIdGmClockId, KRTRCUnitGroupDialog::OnGmClockIdChoice)
  EVT_CHOICE(kIdParentClockId, KRTRCUnitGroupDialog::OnParentClockIdChoice)
  EVT_CHOICE(kIdGmTimeSource, KRTRCUnitGroupDialog::OnGmTimeSourceChoice)
  EVT_CHOICE(kIdFrameRate, KRTRCUnitGroupDialog::OnFrameRateChoice)
  EVT_CHECKBOX(kIdAlternateTimeOffset, KRTRCUnitGroupDialog::OnAlternateTimeOffsetCheck)
  EVT_BUTTON(kIdControllerEditOk, KRTRCUnitGroupDialog::OnControllerEditOk)
  EVT_BUTTON(kIdControllerEditCancel, KRTRCUnitGroupDialog::OnControllerEditCancel)
  EVT_LISTBOX(kIdControllerListEvent, KRTRCUnitGroupDialog::OnControllerSelected)
  EVT_BUTTON(KRTRCUnitGroupDialog::kCancelId, KRTRCUnitGroupDialog::OnCancel)
  EVT_BUTTON(KRTRCUnitGroupDialog::kOkId, KRTRCUnitGroupDialog::OnOk)
wxEND_EVENT_TABLE()

namespace {

// Pixels a page scrolls per step (arrow, wheel notch).
constexpr int kPageScrollStep = 10;

// The images the editor's buttons are made of, by the names the pages use.
constexpr const char* kButtonImages[] = {
    "krtlib/graphics/buttons/button_reset.xpm",      "krtlib/graphics/buttons/button_plus.xpm",
    "krtlib/graphics/buttons/button_up.xpm",         "krtlib/graphics/buttons/button_down.xpm",
    "krtlib/graphics/buttons/button_edit.xpm",       "krtlib/graphics/buttons/button_delete.xpm",
    "krtlib/graphics/buttons/button_delete_all.xpm", "krtlib/graphics/buttons/button_save.xpm",
    "krtlib/graphics/buttons/button_refresh.xpm",    "krtlib/graphics/buttons/button_copy.xpm",
};

std::string OwnerText(KRTRemoteConnection* connection) {
  std::string name;
  return GetLoginName(connection, &name) ? name : "Anonymous";
}

}  // namespace

KRTRCUnitGroupDialog::LoadScope::LoadScope(KRTRCUnitGroupDialog& dialog) : dialog(dialog) {
  if (dialog.loadDepth++ > 0) return;
  dialog.Freeze();
  dialog.pendingPages = dialog.NotebookNow();
}

KRTRCUnitGroupDialog::LoadScope::~LoadScope() {
  if (dialog.loadDepth > 1) {
    --dialog.loadDepth;
    return;
  }
  // Still inside the scope: the rows shown here only mark their pages, and
  // a handler that the notebook's changes may run moves pages on the list.
  dialog.ShowPtpVisibility();
  dialog.SyncNotebook();
  dialog.loadDepth = 0;
  dialog.LayOutMarkedPages();
  dialog.Thaw();
}

KRTRCUnitGroupDialog::KRTRCUnitGroupDialog(wxWindow* parent, KRTRemoteConnection* connection, KRTUnitGroup* group,
                                           bool edit) {
  Init();
  SetConnection(connection);
  const std::string owner = OwnerText(connection);
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  SetUnitGroup(MakeWorkingGroup(*daemon, owner, group, edit).get());
  this->edit = edit;
  Create(parent, kDialogId, edit ? "Edit Unit Group" : "Add Unit Group", wxDefaultPosition, wxSize(400, 300),
         wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN | wxTAB_TRAVERSAL, "dialog");
  CreateControls();
  FitToScreen();
  Centre(wxBOTH);
  // Main and Special, built first, stay where they are; the other pages wait
  // out of the notebook until their rules show them.
  static_assert(kUnitGroupDialogBuildOrder[0] == kPageMain && kUnitGroupDialogBuildOrder[1] == kPageSpecial);
  while (notebook->GetPageCount() > 2) notebook->RemovePage(2);
  ShowPage(kPageMain);
  ShowPage(kPageSpecial);
  LoadScope load(*this);
  wxMouseEvent none(wxEVT_NULL);
  LoadMainPage(none);
  LoadSpecialPage(none);
  LoadNtpPage(none);
  LoadPtpPage(none);
  LoadPtpQualityPage(none);
  LoadPowerProfilePage(none);
  LoadSmptePage(none);
  LoadUlbPage(none);
  LoadPtpSecurityPage(none);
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
  mainPage = MainPage();
  specialPage = SpecialPage();
  ntpPage = NtpPage();
  ptpPage = PtpPage();
  qualityPage = PtpQualityPage();
  smptePage = SmptePage();
  powerPage = PowerPage();
  ptpRows.fill(nullptr);
  ptpWindows.fill(nullptr);
  ulbPage = UlbPage();
  securityPage = SecurityPage();
  connection = nullptr;
  workingGroup = nullptr;
  rememberedClockType = rememberedProfile = -1;
  controllerEditorOpen = controllerAddMode = controllersChanged = 0;
}

// Sized while every page is in the notebook, so that each fits later on.
// The size is fixed here: a fitting left to the first Show (as the toolkit
// does on GTK) would follow the rows and pages shown by then. A page reports
// the height of its rows only while it does not scroll yet.
void KRTRCUnitGroupDialog::FitToScreen() {
  const wxSize natural = topSizer->GetMinSize();
  const wxSize frame = GetSize() - GetClientSize();
  const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
  const wxSize workArea = wxDisplay(unsigned(display == wxNOT_FOUND ? 0 : display)).GetClientArea().GetSize();
  const FitSize fitted = FitToWorkArea({natural.x, natural.y}, {frame.x, frame.y}, {workArea.x, workArea.y},
                                       wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
  for (krtScrolledWindow* page : pagePanels) page->SetScrollRate(0, kPageScrollStep);
  SetMinClientSize(wxSize(fitted.width, fitted.height));
  SetClientSize(wxSize(fitted.width, fitted.height));
}

void KRTRCUnitGroupDialog::SetConnection(KRTRemoteConnection* value) { KRTReplaceRef(connection, value); }

void KRTRCUnitGroupDialog::SetUnitGroup(KRTUnitGroup* value) { KRTReplaceRef(workingGroup, value); }

void KRTRCUnitGroupDialog::ShowPage(int page) {
  if (page < 0 || page >= kUnitGroupDialogPageCount || !notebook) return;
  const auto which = UnitGroupDialogPage(page);
  if (loadDepth > 0) {
    pendingPages.Show(which);
    return;
  }
  krtScrolledWindow* panel = pagePanels[which];
  if (!panel || notebook->FindPage(panel) != wxNOT_FOUND) return;
  notebook->InsertPage(UnitGroupDialogInsertPosition(which, notebook->GetPageCount()), panel,
                       wxGetTranslation(kUnitGroupDialogPages[which].tabText), false);
}

void KRTRCUnitGroupDialog::HidePage(UnitGroupDialogPage page) {
  if (loadDepth > 0) {
    pendingPages.Hide(page);
    return;
  }
  const int position = notebook->FindPage(pagePanels[page]);
  if (position != wxNOT_FOUND) notebook->RemovePage(size_t(position));
}

NotebookPages KRTRCUnitGroupDialog::NotebookNow() const {
  std::vector<UnitGroupDialogPage> pages;
  for (size_t position = 0; notebook && position < notebook->GetPageCount(); ++position) {
    for (int page = 0; page < kUnitGroupDialogPageCount; ++page) {
      if (notebook->GetPage(position) == pagePanels[page]) pages.push_back(UnitGroupDialogPage(page));
    }
  }
  return NotebookPages(std::move(pages));
}

// Only the pages that come, go or move are touched.
void KRTRCUnitGroupDialog::SyncNotebook() {
  if (!notebook) return;
  for (const NotebookStep& step : NotebookSteps(NotebookNow(), pendingPages)) {
    if (step.kind == NotebookStep::Kind::Remove) {
      notebook->RemovePage(step.position);
    } else {
      notebook->InsertPage(step.position, pagePanels[step.page],
                           wxGetTranslation(kUnitGroupDialogPages[step.page].tabText), false);
    }
  }
}

wxBitmap KRTRCUnitGroupDialog::GetBitmapResource(const wxString& name) {
  for (const char* image : kButtonImages)
    if (name == image) return KRTGetBitmapResource(name);
  return wxNullBitmap;
}

void KRTRCUnitGroupDialog::LayOutPage(UnitGroupDialogPage page) {
  if (loadDepth > 0) {
    pagesToLayOut.set(page);
    return;
  }
  RefitPage(page);
}

void KRTRCUnitGroupDialog::LayOutMarkedPages() {
  for (int page = 0; page < kUnitGroupDialogPageCount; ++page)
    if (pagesToLayOut.test(size_t(page))) RefitPage(UnitGroupDialogPage(page));
  pagesToLayOut.reset();
}

// The rows shown now decide how far the page scrolls.
void KRTRCUnitGroupDialog::RefitPage(UnitGroupDialogPage page) {
  pagePanels[page]->FitInside();
  pagePanels[page]->Layout();
}

void KRTRCUnitGroupDialog::OnPageChanged(wxBookCtrlEvent& event) {
  if (controllerEditorOpen) {
    // Back to the page that holds the open editor; ChangeSelection raises no
    // further event.
    const int ulb = notebook->FindPage(pagePanels[kPagePTPULB]);
    if (ulb != wxNOT_FOUND) notebook->ChangeSelection(size_t(ulb));
    return;
  }
  LayOutPage(kPageMain);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnCancel(wxCommandEvent& event) {
  EndModal(wxID_CANCEL);
  event.Skip();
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
  DressImageButtons();
  ArrangeControllerButtons();
  FillInterfaceChoice();
  // Escape and the close box act as Cancel.
  SetEscapeId(kCancelId);
}

void KRTRCUnitGroupDialog::CreatePage(UnitGroupDialogPage page) {
  const UnitGroupDialogPageInfo& info = kUnitGroupDialogPages[page];
  auto* panel = new krtScrolledWindow(notebook, info.panelId, wxDefaultPosition, wxDefaultSize,
                                      info.panelStyle | wxVSCROLL, "panel");
  panel->SetForegroundColour(LookFrameBlue());
  panel->SetBackgroundColour(*wxWHITE);
  panel->SetFont(LookFont(9));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  pagePanels[page] = panel;
  pageSizers[page] = sizer;
  sizer->Add(5, 5, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  PageRowBuilder rows(
      panel, sizer, [this](wxTextCtrl* field) { BindFilteredField(field); },
      [this](krtModernButton* button, const char* image) { imageButtons.emplace_back(button, image); });
  switch (page) {
    case kPageMain: CreateMainPage(rows); break;
    case kPageSpecial: CreateSpecialPage(rows); break;
    case kPageNTP: CreateNtpPage(rows); break;
    case kPagePTP: CreatePtpPage(rows); break;
    case kPagePTPQuality: CreatePtpQualityPage(rows); break;
    case kPagePTPSMPTE: CreateSmptePage(rows); break;
    case kPagePTPC37238: CreatePowerProfilePage(rows); break;
    case kPagePTPULB: CreateUlbPage(rows); break;
    case kPagePTPSecurity: CreateSecurityPage(rows); break;
    default: break;
  }
  sizer->Add(5, 5, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  notebook->AddPage(panel, wxGetTranslation(info.tabText), false);
}

void KRTRCUnitGroupDialog::CreateButtonRow() {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  topSizer->Add(row, 0, wxEXPAND | wxALL, 5);
  row->Add(5, 5, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  cancelButton = new krtButton(this, kCancelId, wxGetTranslation("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
  cancelButton->SetForegroundColour(LookFrameBlue());
  row->Add(cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
  okButton = new krtButton(this, kOkId, wxGetTranslation("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                           "button");
  okButton->SetForegroundColour(LookFrameBlue());
  row->Add(okButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
}

void KRTRCUnitGroupDialog::DressImageButtons() {
  for (const auto& [button, image] : imageButtons) KRTSetButtonImages(*button, image);
  imageButtons.clear();
}

// Text fields.

void KRTRCUnitGroupDialog::BindFilteredField(wxTextCtrl* field) {
  const FilteredField* row = FindFilteredField(field->GetId());
  if (!row) return;
  if (row->maxLength > 0) field->SetMaxLength(unsigned(row->maxLength));
  using Handler = void (KRTRCUnitGroupDialog::*)(wxKeyEvent&);
  Handler handler = nullptr;
  switch (row->action) {
    case FieldKeyAction::MacRange: handler = &KRTRCUnitGroupDialog::UpdateMacRange; break;
    case FieldKeyAction::IPv4Range: handler = &KRTRCUnitGroupDialog::UpdateIPv4Range; break;
    case FieldKeyAction::IPv6Range: handler = &KRTRCUnitGroupDialog::UpdateIPv6Range; break;
    case FieldKeyAction::SimulatedUnits: handler = &KRTRCUnitGroupDialog::OnSimulatedUnitsKey; break;
    case FieldKeyAction::SubnetMask: handler = &KRTRCUnitGroupDialog::OnSubnetMaskKey; break;
    case FieldKeyAction::NetworkPrefix: handler = &KRTRCUnitGroupDialog::OnNetworkPrefixKey; break;
    case FieldKeyAction::KeyLines: handler = &KRTRCUnitGroupDialog::OnKeyFieldKey; break;
    case FieldKeyAction::Filter:
      switch (row->filter) {
        case InputFilter::Digits: handler = &KRTRCUnitGroupDialog::FilterDigits; break;
        case InputFilter::NumberList: handler = &KRTRCUnitGroupDialog::FilterNumberList; break;
        case InputFilter::HexDigits: handler = &KRTRCUnitGroupDialog::FilterHexDigits; break;
        case InputFilter::Int16: handler = &KRTRCUnitGroupDialog::FilterInt16; break;
        case InputFilter::IPv4: handler = &KRTRCUnitGroupDialog::FilterIPv4Chars; break;
        case InputFilter::IPv6: handler = &KRTRCUnitGroupDialog::FilterIPv6Chars; break;
        case InputFilter::Mac: handler = &KRTRCUnitGroupDialog::FilterMacChars; break;
        case InputFilter::Percent: handler = &KRTRCUnitGroupDialog::FilterPercent; break;
        case InputFilter::UInt8: handler = &KRTRCUnitGroupDialog::FilterUInt8; break;
        case InputFilter::UInt16: handler = &KRTRCUnitGroupDialog::FilterUInt16; break;
      }
      break;
  }
  field->Bind(wxEVT_KEY_UP, handler, this);
}

void KRTRCUnitGroupDialog::FilterDigits(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::Digits); }
void KRTRCUnitGroupDialog::FilterNumberList(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::NumberList); }
void KRTRCUnitGroupDialog::FilterHexDigits(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::HexDigits); }
void KRTRCUnitGroupDialog::FilterInt16(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::Int16); }
void KRTRCUnitGroupDialog::FilterIPv4Chars(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::IPv4); }
void KRTRCUnitGroupDialog::FilterIPv6Chars(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::IPv6); }
void KRTRCUnitGroupDialog::FilterMacChars(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::Mac); }
void KRTRCUnitGroupDialog::FilterPercent(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::Percent); }
void KRTRCUnitGroupDialog::FilterUInt8(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::UInt8); }
void KRTRCUnitGroupDialog::FilterUInt16(wxKeyEvent& event) { FilterKeyUp(event, InputFilter::UInt16); }
