// The PTP ULB page: a unicast Controller's two load-balancing limits and its
// controlled masters, edited in the page's inline editor. The decisions are
// ControllerListEditor's; the handlers apply what it says to the controls.
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "editor/ControllerListEditor.h"
#include "editor/FieldAccess.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/PageRowBuilder.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace {

using Fit = PageRowBuilder::Fit;

// Builds and drives the PTP ULB page: two limit fields, then a bordered inline editor holding a
// count spinner, one address field per address kind, a group ID, OK/Cancel, the controller list
// and six image buttons. Each handler builds a ControllerListEditor from the dialog's
// controlledMasters and three editor flags and calls one operation on it with the current protocol
// and list selection. The ControllerListView it returns is then applied to the controls by
// ApplyControllerView. ArrangeControllerButtons must run after CreateUlbPage, because the image
// buttons are created outside any sizer. ListButton pairs a button's image and tooltip with the
// handler its mouse-up calls.
struct ListButton {
  const char* image;
  const char* tooltip;
  void (KRTRCUnitGroupDialog::*handler)(wxMouseEvent&);
};

}  // namespace

ControllerListEditor KRTRCUnitGroupDialog::ControllerEditor() {
  // Built afresh on each call from the dialog's master list and the flags controllerEditorOpen,
  // controllerAddMode and controllersChanged. Those dialog members are what outlast a single
  // handler.
  return ControllerListEditor(controlledMasters, controllerEditorOpen, controllerAddMode, controllersChanged);
}

int32_t KRTRCUnitGroupDialog::CurrentProtocol() const {
  // The protocol number is the main page's selection plus one; selection 2 gives protocol 3. No
  // selection, or no protocol control yet, gives 0.
  const int selection = mainPage.networkProtocol ? mainPage.networkProtocol->GetSelection() : wxNOT_FOUND;
  return selection == wxNOT_FOUND ? 0 : selection + 1;
}

void KRTRCUnitGroupDialog::CreateUlbPage(PageRowBuilder& rows) {
  UlbPage& page = ulbPage;
  wxBoxSizer* row = rows.Row();
  page.limits.push_back(rows.Label(row, "Max. Recommendations:"));
  page.maxRecommendations = rows.Text(row, kIdMaxRecommendations);
  page.limits.push_back(page.maxRecommendations);
  // The reset button is in the limits block, so it is enabled and disabled with the limit fields.
  krtModernButton* reset = rows.ResetButton(row);
  reset->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadUlbPage, this);
  page.limits.push_back(reset);
  row = rows.Row();
  page.limits.push_back(rows.Label(row, "Max. Utilization:"));
  page.maxUtilization = rows.Text(row, kIdMaxUtilization);
  page.limits.push_back(page.maxUtilization);
  // The % unit is not in the limits block and is never disabled.
  rows.Unit(row, "%");

  // The editor: a bordered panel that grows with the page.
  auto* editor = new wxPanel(rows.Panel(), kIdControllerEditor, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
  editor->SetForegroundColour(LookFrameBlue());
  editor->SetBackgroundColour(*wxWHITE);
  editor->SetFont(LookFont(9));
  rows.Row(5, 1)->Add(editor, 1, wxEXPAND | wxALL, 5);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  editor->SetSizer(sizer);
  // Inside the editor, text fields get BindFilteredField, and image buttons are recorded in
  // imageButtons with their image paths.
  PageRowBuilder inner(
      editor, sizer, [this](wxTextCtrl* field) { BindFilteredField(field); },
      [this](krtModernButton* button, const char* image) { imageButtons.emplace_back(button, image); });

  row = inner.Row();
  page.countLabel = inner.Label(row, "Controlled Masters:", 189);
  page.count = new wxSpinCtrl(editor, kIdControllerCount, wxEmptyString, wxDefaultPosition, wxSize(200, 27),
                              wxSP_ARROW_KEYS, 1, 255, 1, "wxSpinCtrl");
  page.count->SetForegroundColour(LookFrameBlue());
  row->Add(page.count, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);

  row = inner.Row();
  page.entry.push_back(inner.Label(row, "First Controlled Master Address:", 189));
  page.addressColumn = inner.Column(row);
  // By list: MAC, IPv4, IPv6.
  page.address[0] = inner.ColumnText(page.addressColumn, kIdControllerMac, Fit::Centre);
  page.address[1] = inner.ColumnText(page.addressColumn, kIdControllerIPv4, Fit::Centre);
  page.address[2] = inner.ColumnText(page.addressColumn, kIdControllerIPv6, Fit::Centre);
  // Only the MAC field is visible at build time. ApplyControllerView later shows the field for the
  // protocol the view names.
  page.address[1]->Hide();
  page.address[2]->Hide();
  // All three address fields join the entry block, hidden ones too, so enabling the entry covers
  // whichever field is later shown.
  for (wxTextCtrl* field : page.address) page.entry.push_back(field);

  row = inner.Row();
  page.entry.push_back(inner.Label(row, "Group ID:", 189));
  page.groupId = inner.Text(row, kIdControllerGroupId);
  page.entry.push_back(page.groupId);

  row = inner.Row();
  // OK and Cancel are told apart only by their ids. Both join the entry block.
  for (auto [id, label] :
       {std::pair<int, const char*>{kIdControllerEditOk, "OK"}, {kIdControllerEditCancel, "Cancel"}}) {
    auto* button = new wxButton(editor, id, wxGetTranslation(label));
    button->SetForegroundColour(LookFrameBlue());
    row->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    page.entry.push_back(button);
  }

  row = new wxBoxSizer(wxHORIZONTAL);
  // Proportion 1 gives the list row the editor's remaining height.
  sizer->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  page.list = new wxListBox(editor, kIdControllerListEvent, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
  page.list->SetForegroundColour(LookFrameBlue());
  row->Add(page.list, 1, wxEXPAND | wxALL, 3);
  page.buttonColumn = new wxBoxSizer(wxVERTICAL);
  row->Add(page.buttonColumn, 0, wxALIGN_CENTER_VERTICAL, 0);
  // The order matters: ApplyControllerView enables page.buttons by the same index, with Add first
  // and Delete all last.
  const ListButton buttons[] = {
      {"krtlib/graphics/buttons/button_plus.xpm", "Add", &KRTRCUnitGroupDialog::OnAddController},
      {"krtlib/graphics/buttons/button_up.xpm", "Move up", &KRTRCUnitGroupDialog::OnMoveControllerUp},
      {"krtlib/graphics/buttons/button_down.xpm", "Move down", &KRTRCUnitGroupDialog::OnMoveControllerDown},
      {"krtlib/graphics/buttons/button_edit.xpm", "Edit", &KRTRCUnitGroupDialog::OnEditController},
      {"krtlib/graphics/buttons/button_delete.xpm", "Delete", &KRTRCUnitGroupDialog::OnDeleteController},
      {"krtlib/graphics/buttons/button_delete_all.xpm", "Delete all", &KRTRCUnitGroupDialog::OnDeleteAllControllers},
  };
  // The table has six entries, so page.buttons must hold at most six. The buttons are added to the
  // column later by ArrangeControllerButtons.
  for (size_t i = 0; i < page.buttons.size(); ++i) {
    page.buttons[i] = inner.NewImageButton(wxID_STATIC, buttons[i].image, buttons[i].tooltip);
    page.buttons[i]->Bind(wxEVT_LEFT_UP, buttons[i].handler, this);
  }
}

// The last step of the dialog's build: the list's six images in their
// column, Add with a border above it, each with one below.
void KRTRCUnitGroupDialog::ArrangeControllerButtons() {
  UlbPage& page = ulbPage;
  // Clear(false) detaches the buttons without deleting them, so they can be added again.
  page.buttonColumn->Clear(false);
  for (size_t i = 0; i < page.buttons.size(); ++i)
    page.buttonColumn->Add(page.buttons[i], 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM | (i == 0 ? wxTOP : 0), 5);
}

void KRTRCUnitGroupDialog::LoadUlbPage(wxMouseEvent& event) {
  LoadScope load(*this);
  KRTRef<KRTPTPUnicastParams> unicast;
  // The protocol is read under the same lock as the unicast reference, so the two belong to one
  // moment.
  int32_t protocol;
  {
    KRTLock hold(workingGroup);
    unicast = KRTRef<KRTPTPUnicastParams>::Share(workingGroup->GetPTPUnicastParams());
    protocol = workingGroup->GetNetworkProtocol();
  }
  // The editor is loaded before RefreshControllerList so the refresh shows the group's list.
  ControllerEditor().Load(*unicast, protocol);
  const KRTPTPUnicastValues values = unicast->GetValues();
  // Both limits are converted to unsigned to match %u.
  SetStoredText(*ulbPage.maxRecommendations, wxString::Format("%u", unsigned(values.maxRecommendedMasters)));
  SetStoredText(*ulbPage.maxUtilization, wxString::Format("%u", unsigned(values.maxUtilization)));
  RefreshControllerList();
  event.Skip();
}

void KRTRCUnitGroupDialog::ReadUlbPage(UlbForm& form) const {
  form.maxRecommendations = FieldText(*ulbPage.maxRecommendations);
  form.maxUtilization = FieldText(*ulbPage.maxUtilization);
  // The form points at the dialog's own list, so it is only valid while the dialog lives.
  form.controlledMasters = &controlledMasters;
  form.controllersChanged = controllersChanged != 0;
}

void KRTRCUnitGroupDialog::RefreshControllerList() {
  ApplyControllerView(ControllerEditor().Refresh(CurrentProtocol(), ulbPage.list->GetSelection()));
}

void KRTRCUnitGroupDialog::UpdateControllerEditor() {
  ApplyControllerView(ControllerEditor().Update(CurrentProtocol(), ulbPage.list->GetSelection()));
}

void KRTRCUnitGroupDialog::ApplyControllerView(const ControllerListView& view) {
  UlbPage& page = ulbPage;
  const int index = ControlledMasterListIndex(CurrentProtocol());
  // A view with no rows leaves the count, the address-field visibility and the list contents as
  // they are.
  if (view.rows) {
    // The count goes back to 1 whenever new rows arrive.
    page.count->SetValue(1);
    const int shown = ControlledMasterListIndex(view.shownProtocol);
    // Exactly one address field is shown, the one at the shown protocol's index.
    for (int i = 0; i < 3; ++i) page.address[size_t(i)]->Show(i == shown);
    wxArrayString rows;
    rows.reserve(view.rows->size());
    for (const std::string& text : *view.rows) rows.push_back(wxString::FromUTF8(text));
    // The list is only replaced when its text differs. Set clears the selection, which the next
    // step restores from the view.
    if (page.list->GetStrings() != rows) page.list->Set(rows);
    page.addressColumn->Layout();
  }
  if (view.selection != page.list->GetSelection()) page.list->SetSelection(view.selection);
  // The address field comes from the current protocol, which can differ from the shown one. An
  // index below 0 means there is no field to write.
  if (index >= 0 && view.addressText) SetFieldText(*page.address[size_t(index)], wxString::FromUTF8(*view.addressText));
  if (view.groupIdText) SetFieldText(*page.groupId, wxString::FromUTF8(*view.groupIdText));

  const ControllerEditorEnables& on = view.enables;
  EnableBlock(page.limits, on.limits);
  page.countLabel->Enable(on.count);
  page.count->Enable(on.count);
  EnableBlock(page.entry, on.entry);
  page.list->Enable(on.list);
  // Add follows the list's enable state, and Edit and Delete share one flag. The order matches the
  // button table in CreateUlbPage.
  const bool buttons[] = {on.list, on.moveUp, on.moveDown, on.editDelete, on.editDelete, on.deleteAll};
  for (size_t i = 0; i < page.buttons.size(); ++i) page.buttons[i]->Enable(buttons[i]);
  // The dialog's own OK and Cancel follow the view's dialogButtons flag.
  okButton->Enable(on.dialogButtons);
  cancelButton->Enable(on.dialogButtons);
}

void KRTRCUnitGroupDialog::OnAddController(wxMouseEvent& event) {
  ApplyControllerView(ControllerEditor().Add(CurrentProtocol(), ulbPage.list->GetSelection()));
  event.Skip();
}

void KRTRCUnitGroupDialog::OnEditController(wxMouseEvent& event) {
  ApplyControllerView(ControllerEditor().Edit(CurrentProtocol(), ulbPage.list->GetSelection()));
  event.Skip();
}

void KRTRCUnitGroupDialog::OnControllerEditCancel(wxCommandEvent& event) {
  ApplyControllerView(ControllerEditor().Cancel(CurrentProtocol(), ulbPage.list->GetSelection()));
  event.Skip();
}

void KRTRCUnitGroupDialog::OnControllerSelected(wxCommandEvent& event) {
  UpdateControllerEditor();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnControllerEditOk(wxCommandEvent& event) {
  const int32_t protocol = CurrentProtocol();
  const int index = ControlledMasterListIndex(protocol);
  ControllerEditorInput input;
  input.selection = ulbPage.list->GetSelection();
  input.count = ulbPage.count->GetValue();
  // A protocol without an address field sends empty address text.
  input.addressText = index >= 0 ? FieldText(*ulbPage.address[size_t(index)]) : std::string();
  input.groupIdText = FieldText(*ulbPage.groupId);
  const ControllerEditOutcome outcome = ControllerEditor().EditOk(protocol, input);
  if (outcome.refusal) {
    ShowFailure(*outcome.refusal);
    return;  // the editor stays open
  }
  // The view is applied only when the editor accepted the input.
  ApplyControllerView(outcome.view);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnDeleteController(wxMouseEvent& event) {
  ApplyControllerView(ControllerEditor().Delete(CurrentProtocol(), ulbPage.list->GetSelection()));
  event.Skip();
}

void KRTRCUnitGroupDialog::OnDeleteAllControllers(wxMouseEvent& event) {
  ApplyControllerView(ControllerEditor().DeleteAll(CurrentProtocol(), ulbPage.list->GetSelection()));
  event.Skip();
}

void KRTRCUnitGroupDialog::OnMoveControllerUp(wxMouseEvent& event) {
  ApplyControllerView(ControllerEditor().MoveUp(CurrentProtocol(), ulbPage.list->GetSelection()));
  event.Skip();
}

void KRTRCUnitGroupDialog::OnMoveControllerDown(wxMouseEvent& event) {
  ApplyControllerView(ControllerEditor().MoveDown(CurrentProtocol(), ulbPage.list->GetSelection()));
  event.Skip();
}
