#include "editor/KRTRCUnitGroupDialog.h"

#include <wx/bookctrl.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <vector>

#include <wx/krtWx.h>

#include "common/DialogShell.h"
#include "common/FieldFilter.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ScreenFit.h"
#include "editor/ScrolledPage.h"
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
  EVT_BUTTON(KRTRCUnitGroupDialog::kCancelId, KRTRCUnitGroupDialog::OnCancel)
  EVT_BUTTON(KRTRCUnitGroupDialog::kOkId, KRTRCUnitGroupDialog::OnOk)
wxEND_EVENT_TABLE()

namespace {

// Pixels a page scrolls per step (arrow, wheel notch).
constexpr int kPageScrollStep = 10;

// The room a page holds in the notebook until it is built: the width of the
// widest page (PTP C37.238) and the height of the highest (NTP with every
// row), so that the window is as large as when every page was built at its
// creation.
const wxSize kUnbuiltPageRoom(551, 821);

}  // namespace

void KRTRCUnitGroupDialog::BeginLoad() {
  if (loadDepth++ > 0) return;
  Freeze();
  pendingPages = NotebookNow();
}

void KRTRCUnitGroupDialog::EndLoad() {
  if (loadDepth > 1) {
    --loadDepth;
    return;
  }
  // Still inside the scope: the pages the rules showed are built and loaded
  // first, the rows shown here only mark their pages, and a handler that the
  // notebook's changes may run moves pages on the list.
  BuildShownPages();
  ptpPage.ShowVisibility();
  SyncNotebook();
  loadDepth = 0;
  LayOutMarkedPages();
  Thaw();
}

KRTRCUnitGroupDialog::KRTRCUnitGroupDialog(wxWindow* parent, KRTRemoteConnection* connection, KRTUnitGroup* group,
                                           bool edit) {
  SetConnection(connection);
  const std::string owner = LoginOwner(connection);
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  SetUnitGroup(MakeWorkingGroup(*daemon, owner, group, edit).get());
  this->edit = edit;
  Create(parent, kDialogId, edit ? "Edit Unit Group" : "Add Unit Group", wxDefaultPosition, wxSize(400, 300),
         wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN | wxTAB_TRAVERSAL, "dialog");
  CreateControls();
  FitToScreen();
  // Main and Special, built first, stay where they are; the other pages wait
  // out of the notebook until their rules show them, and are built and
  // loaded then.
  static_assert(kUnitGroupDialogBuildOrder[0] == kPageMain && kUnitGroupDialogBuildOrder[1] == kPageSpecial);
  while (notebook->GetPageCount() > 2) notebook->RemovePage(2);
  ShowPage(kPageMain);
  ShowPage(kPageSpecial);
  LoadScope load(*this);
  mainPage.Load();
  specialPage.Load();
}

KRTRCUnitGroupDialog::~KRTRCUnitGroupDialog() {
  // The controls go while the pages whose handlers they call are still
  // there; pages out of the notebook are still its children and go with it.
  DestroyChildren();
  SetConnection(nullptr);
  SetUnitGroup(nullptr);
}

// Sized while every page is in the notebook, so that each fits later on.
// The size is fixed here: a fitting left to the first Show (as the toolkit
// does on GTK) would follow the rows and pages shown by then. A page reports
// the height of its rows only while it does not scroll yet. Where the work
// area is lower than that, the pages scroll and Cancel/OK, below the
// notebook, stay in sight.
//
// Every page knows how far it scrolls before it is first sized: a page that
// is sized lays its rows out over the area it measured last, before it
// measures again, and one that had measured none squeezed its controls into
// its height, below what GTK draws them at.
void KRTRCUnitGroupDialog::FitToScreen() {
  const wxSize natural = topSizer->GetMinSize();
  for (ScrolledPage* page : pagePanels) {
    page->SetScrollRate(0, kPageScrollStep);
    page->FitInside();
  }
  ::FitToScreen(this, natural, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
}

void KRTRCUnitGroupDialog::SetConnection(KRTRemoteConnection* value) { KRTReplaceRef(connection, value); }

void KRTRCUnitGroupDialog::SetUnitGroup(KRTUnitGroup* value) { KRTReplaceRef(workingGroup, value); }

KRTRef<KRTDaemon> KRTRCUnitGroupDialog::Service() const { return ShareDaemon(connection); }

int KRTRCUnitGroupDialog::SimulationModeItem() const { return mainPage.SimulationModeItem(); }

int KRTRCUnitGroupDialog::NetworkProtocolItem() const { return mainPage.NetworkProtocolItem(); }

void KRTRCUnitGroupDialog::EnableDialogButtons(bool enable) {
  okButton->Enable(enable);
  cancelButton->Enable(enable);
}

void KRTRCUnitGroupDialog::ShowPage(int page) {
  if (page < 0 || page >= kUnitGroupDialogPageCount) return;
  ShowPage(UnitGroupDialogPage(page));
}

void KRTRCUnitGroupDialog::ShowPage(UnitGroupDialogPage which) {
  if (!notebook) return;
  if (loadDepth > 0) {
    pendingPages.Show(which);
    return;
  }
  ScrolledPage* panel = pagePanels[which];
  if (!panel || notebook->FindPage(panel) != wxNOT_FOUND) return;
  if (!builtPages.test(which)) {
    // Built and loaded inside a scope, whose end puts it in the notebook.
    LoadScope load(*this);
    pendingPages.Show(which);
    return;
  }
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
  if (ulbPage.IsEditorOpen()) {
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
  // Main and Special are always shown.
  BuildPage(kPageMain);
  BuildPage(kPageSpecial);
  topSizer->Add(notebook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  CreateButtonRow();
  images.Dress();
  // Escape and the close box act as Cancel.
  SetEscapeId(kCancelId);
}

// The page's panel, in the notebook; until the page is built it holds the
// room that the largest pages need, so that the dialog is sized for every
// page as if all were built.
void KRTRCUnitGroupDialog::CreatePage(UnitGroupDialogPage page) {
  const UnitGroupDialogPageInfo& info = kUnitGroupDialogPages[page];
  auto* panel = new ScrolledPage(notebook, info.panelId, info.panelStyle);
  panel->SetForegroundColour(LookFrameBlue());
  panel->SetBackgroundColour(LookPageWhite());
  panel->SetFont(LookFont(9));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  pagePanels[page] = panel;
  pageSizers[page] = sizer;
  sizer->Add(kUnbuiltPageRoom.x, kUnbuiltPageRoom.y);
  notebook->AddPage(panel, wxGetTranslation(info.tabText), false);
}

EditorPage* KRTRCUnitGroupDialog::PageObject(UnitGroupDialogPage page) {
  switch (page) {
    case kPageMain: return &mainPage;
    case kPageSpecial: return &specialPage;
    case kPageNTP: return &ntpPage;
    case kPagePTP: return &ptpPage;
    case kPagePTPQuality: return &qualityPage;
    case kPagePTPSMPTE: return &smptePage;
    case kPagePTPC37238: return &powerPage;
    case kPagePTPULB: return &ulbPage;
    case kPagePTPSecurity: return &securityPage;
    default: return nullptr;
  }
}

void KRTRCUnitGroupDialog::BuildPage(UnitGroupDialogPage page) {
  ScrolledPage* panel = pagePanels[page];
  wxBoxSizer* sizer = pageSizers[page];
  sizer->Clear(true);  // the room it held
  sizer->Add(5, 5, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  PageObject(page)->BuildOn(panel, sizer);
  sizer->Add(5, 5, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  builtPages.set(page);
}

// The pages a load scope showed that are not built yet: the PTP page comes
// with the three pages whose selections its rules read and write. Each is
// loaded after its build, in the order of the pages' loaders, and may show
// further pages.
void KRTRCUnitGroupDialog::BuildShownPages() {
  static constexpr UnitGroupDialogPage kLoadOrder[] = {kPageNTP,      kPagePTP,    kPagePTPQuality, kPagePTPC37238,
                                                       kPagePTPSMPTE, kPagePTPULB, kPagePTPSecurity};
  for (;;) {
    std::vector<UnitGroupDialogPage> built;
    for (UnitGroupDialogPage page : kLoadOrder) {
      const bool ptpFamily = page == kPagePTPQuality || page == kPagePTPC37238 || page == kPagePTPSMPTE;
      const bool wanted = pendingPages.Has(page) || (ptpFamily && pendingPages.Has(kPagePTP));
      if (wanted && !builtPages.test(page)) {
        BuildPage(page);
        built.push_back(page);
        // Measured and laid out before the page first shows: GTK is given
        // the sizes its controls have then.
        pagesToLayOut.set(page);
      }
    }
    if (built.empty()) break;
    images.Dress();
    for (UnitGroupDialogPage page : built) PageObject(page)->Load();
    mainPage.ShowProtocolOnOtherPages();
  }
}

void KRTRCUnitGroupDialog::CreateButtonRow() {
  CancelOkRow shape;
  shape.cancelId = kCancelId;
  shape.cancelBorders = wxLEFT | wxTOP | wxBOTTOM;
  shape.spanWidth = true;
  const CancelOkButtons buttons = AddCancelOkButtons(this, topSizer, kOkId, shape);
  cancelButton = buttons.cancel;
  okButton = buttons.ok;
}

// Text fields.

void KRTRCUnitGroupDialog::BindFilteredField(wxTextCtrl& field, std::function<void(wxKeyEvent&)> onKeyUp) {
  const FilteredField* row = FindFilteredField(field.GetId());
  if (!row) return;
  if (row->maxLength > 0) field.SetMaxLength(unsigned(row->maxLength));
  if (!onKeyUp) onKeyUp = [filter = row->filter](wxKeyEvent& event) { FilterKeyUp(event, filter); };
  field.Bind(wxEVT_KEY_UP, std::move(onKeyUp));
}
