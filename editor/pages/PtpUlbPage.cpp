/*
 * Builds and drives the PTP ULB page: two limit fields with a Reset button, then a bordered inline
 * editor with a count field, one address field per network protocol, a group ID field, OK and
 * Cancel, and the list of controlled masters with six image buttons beside it. The page holds the
 * three per-protocol lists and three editor flags. Each handler builds a fresh
 * ControllerListEditor over them with Editor(), passes it the Main page's protocol and the list's
 * selection, and hands the returned ControllerListView to ApplyView, which updates the controls.
 * Build must run before Load, RefreshList or any handler, since they all use the controls it
 * creates.
 */
#include "editor/pages/PtpUlbPage.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/DialogShell.h"
#include "common/Look.h"
#include "editor/ControllerListEditor.h"
#include "editor/EditorImages.h"
#include "editor/FieldAccess.h"
#include "editor/FieldLabels.h"
#include "editor/FormFailure.h"
#include "editor/MainPageRules.h"
#include "editor/PageRowBuilder.h"
#include "editor/UlbForm.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace {

using Fit = PageRowBuilder::Fit;

// One image button of the list's column: its resource name, tooltip and the page handler bound to
// its mouse release.
struct ListButton {
  const char* image;
  const char* tooltip;
  void (PtpUlbPage::*handler)(wxMouseEvent&);
};

// The list's room as the toolkit gives a list box of `rows` rows, without
// its measuring the text of every row at each layout (hundreds of rows for a
// Controller's masters): as wide as an empty list, since the list stretches
// over the width of the rows above it anyway, and as high as `rows` rows,
// between three and ten. `empty` is the room of the empty list, three rows.
wxSize ListRoom(const wxSize& empty, size_t rows) {
  // With an empty list 60 high, each row counts as 20: 25 rows clamp to 10 and give 200, while 0
  // or 1 row still gives 60, the empty room.
  const int shown = int(std::clamp<size_t>(rows, 3, 10));
  return wxSize(empty.x, empty.y / 3 * shown);
}

}  // namespace

PtpUlbPage::~PtpUlbPage() {
  // Gives back the one reference held for each entry of each of the three protocol lists.
  for (auto& entries : controlledMasters) KRTReleaseAll(entries);
}

ControllerListEditor PtpUlbPage::Editor() {
  // Built fresh on each call from the page's lists and flags, so the editor's state lives in the
  // page between events.
  return ControllerListEditor(controlledMasters, editorOpen, addMode, changed);
}

void PtpUlbPage::Build(PageRowBuilder& rows) {
  wxBoxSizer* row = rows.Row();
  limits.push_back(rows.Label(row, kMaxRecommendationsLabel));
  maxRecommendations = rows.Text(row, kIdMaxRecommendations);
  limits.push_back(maxRecommendations);
  krtModernButton* reset = rows.ResetButton(row);
  BindReset(*reset);
  limits.push_back(reset);
  row = rows.Row();
  limits.push_back(rows.Label(row, kMaxUtilizationLabel));
  maxUtilization = rows.Text(row, kIdMaxUtilization);
  limits.push_back(maxUtilization);
  rows.Unit(row, "%");

  // The editor: a bordered panel that grows with the
  auto* editor = new wxPanel(rows.Panel(), kIdControllerEditor, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
  editor->SetForegroundColour(LookFrameBlue());
  editor->SetBackgroundColour(LookPageWhite());
  editor->SetFont(LookFont(9));
  rows.Row(5, 1)->Add(editor, 1, wxEXPAND | wxALL, 5);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  editor->SetSizer(sizer);
  PageRowBuilder inner = RowsOn(editor, sizer);

  row = inner.Row();
  countLabel = inner.Label(row, "Controlled Masters:", 189);
  // As high as the toolkit draws a number field with arrows: lower than
  // that, GTK complains on every measure of it.
  count = new krtSpinCtrl(editor, kIdControllerCount, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                          wxSP_ARROW_KEYS, 1, 255, 1, "wxSpinCtrl");
  count->SetForegroundColour(LookFrameBlue());
  row->Add(count, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);

  row = inner.Row();
  entry.push_back(inner.Label(row, kControlledMasterAddressLabel, 189));
  // The three address fields share one column, so showing one and hiding the others keeps the row
  // in place; ApplyView lays the column out again after each switch.
  addressColumn = inner.Column(row);
  // By list: MAC, IPv4, IPv6.
  address[0] = inner.ColumnText(addressColumn, kIdControllerMac, Fit::Centre);
  address[1] = inner.ColumnText(addressColumn, kIdControllerIPv4, Fit::Centre);
  address[2] = inner.ColumnText(addressColumn, kIdControllerIPv6, Fit::Centre);
  // Only the MAC field shows until ApplyView shows the one for the current protocol.
  address[1]->Hide();
  address[2]->Hide();
  for (wxTextCtrl* field : address) entry.push_back(field);

  row = inner.Row();
  entry.push_back(inner.Label(row, kControlledMasterGroupIdLabel, 189));
  groupId = inner.Text(row, kIdControllerGroupId);
  entry.push_back(groupId);

  InlineOkCancelRow shape;
  shape.border = 3;
  shape.centred = true;
  shape.frameBlueText = true;
  const CancelOkButtons edit =
      AddInlineOkCancel(editor, inner.Row(), kIdControllerEditOk, kIdControllerEditCancel, shape);
  // OK and Cancel answer to command events, unlike the list's image buttons, which answer to the
  // mouse release.
  edit.ok->Bind(wxEVT_BUTTON, &PtpUlbPage::OnEditOk, this);
  edit.cancel->Bind(wxEVT_BUTTON, &PtpUlbPage::OnEditCancel, this);
  entry.push_back(edit.ok);
  entry.push_back(edit.cancel);

  row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  // With single selection, GetSelection gives wxNOT_FOUND (-1) when no row is selected, and the
  // handlers pass that value on as it is.
  list = new wxListBox(editor, kIdControllerListEvent, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
  list->SetForegroundColour(LookFrameBlue());
  list->Bind(wxEVT_LISTBOX, &PtpUlbPage::OnSelected, this);
  emptyListRoom = list->GetBestSize();  // one letter measured
  // Starts at the empty room; ApplyView raises it with the row count through ListRoom.
  list->SetMinSize(emptyListRoom);
  row->Add(list, 1, wxEXPAND | wxALL, 3);
  buttonColumn = new wxBoxSizer(wxVERTICAL);
  row->Add(buttonColumn, 0, wxALIGN_CENTER_VERTICAL, 0);
  // Same order as buttons and as the enabled array in ApplyView; all three must change together.
  const ListButton kinds[] = {
      {"krtlib/graphics/buttons/button_plus.xpm", "Add", &PtpUlbPage::OnAdd},
      {"krtlib/graphics/buttons/button_up.xpm", "Move up", &PtpUlbPage::OnMoveUp},
      {"krtlib/graphics/buttons/button_down.xpm", "Move down", &PtpUlbPage::OnMoveDown},
      {"krtlib/graphics/buttons/button_edit.xpm", "Edit", &PtpUlbPage::OnEdit},
      {"krtlib/graphics/buttons/button_delete.xpm", "Delete", &PtpUlbPage::OnDelete},
      {"krtlib/graphics/buttons/button_delete_all.xpm", "Delete all", &PtpUlbPage::OnDeleteAll},
  };
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i] = inner.NewImageButton(wxID_STATIC, kinds[i].image, kinds[i].tooltip);
    // Bound to left-button release rather than a command event; each handler calls Skip so the
    // release also reaches any other handler.
    buttons[i]->Bind(wxEVT_LEFT_UP, kinds[i].handler, this);
  }
  // The column takes the buttons' sizes, which they have once dressed.
  host.Images().Dress();
  ArrangeListButtons();
}

// Add with a border above it, each with one below.
void PtpUlbPage::ArrangeListButtons() {
  // Clear(false) detaches the buttons without destroying them, so the column can be filled again.
  buttonColumn->Clear(false);
  for (size_t i = 0; i < buttons.size(); ++i)
    buttonColumn->Add(buttons[i], 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM | (i == 0 ? wxTOP : 0), 5);
}

void PtpUlbPage::Load() {
  LoadScope load(host);
  const KRTUnitGroup& group = host.WorkingGroup();
  KRTRef<KRTPTPUnicastParams> unicast;
  int32_t stored;
  {
    // The lock is held only while the reference to the unicast parameters is taken and the stored
    // protocol is read; everything after works on that reference.
    KRTLock hold(&group);
    unicast = KRTRef<KRTPTPUnicastParams>::Share(group.GetPTPUnicastParams());
    stored = group.GetNetworkProtocol();
  }
  // The editor loads every protocol's list first. RefreshList below then shows the list for the
  // Main page's current protocol, which can differ from the stored one.
  Editor().Load(*unicast, stored);
  const KRTPTPUnicastValues values = unicast->GetValues();
  SetStoredText(*maxRecommendations, wxString::Format("%u", unsigned(values.maxRecommendedMasters)));
  SetStoredText(*maxUtilization, wxString::Format("%u", unsigned(values.maxUtilization)));
  RefreshList();
}

void PtpUlbPage::Read(UlbForm& form) const {
  form.maxRecommendations = FieldText(*maxRecommendations);
  form.maxUtilization = FieldText(*maxUtilization);
  // Points at the page's own lists rather than copying them, so the form is usable only while this
  // page lives.
  form.controlledMasters = &controlledMasters;
  form.controllersChanged = changed != 0;
}

void PtpUlbPage::RefreshList() {
  ApplyView(Editor().Refresh(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
}

void PtpUlbPage::ApplyView(const ControllerListView& view) {
  // Index of the address field for the Main page's protocol. It is negative when that protocol has
  // no field, and then no address text is written.
  const int index = ControlledMasterListIndex(ProtocolOfItem(host.NetworkProtocolItem()));
  // rows is set only when the view brings the list's contents; otherwise only the selection, the
  // field texts and the enables are applied.
  if (view.rows) {
    count->SetValue(1);
    const int shown = ControlledMasterListIndex(view.shownProtocol);
    // Shows only the address field of the protocol the rows belong to: for example, shown 1 makes
    // the IPv4 field visible and hides the MAC and IPv6 fields.
    for (int i = 0; i < 3; ++i) address[size_t(i)]->Show(i == shown);
    wxArrayString rows;
    rows.reserve(view.rows->size());
    for (const std::string& text : *view.rows) rows.push_back(wxString::FromUTF8(text));
    // The list is refilled and resized only when its strings change, so an unchanged list keeps
    // its items and its size.
    if (list->GetStrings() != rows) {
      list->Set(rows);
      list->SetMinSize(ListRoom(emptyListRoom, rows.size()));
    }
    // Showing and hiding fields changes what the column needs, so it lays out again.
    addressColumn->Layout();
  }
  if (view.selection != list->GetSelection()) list->SetSelection(view.selection);
  if (index >= 0 && view.addressText) SetFieldText(*address[size_t(index)], wxString::FromUTF8(*view.addressText));
  if (view.groupIdText) SetFieldText(*groupId, wxString::FromUTF8(*view.groupIdText));

  const ControllerEditorEnables& on = view.enables;
  EnableBlock(limits, on.limits);
  countLabel->Enable(on.count);
  count->Enable(on.count);
  EnableBlock(entry, on.entry);
  list->Enable(on.list);
  // One switch per button, in the order of buttons: Add follows the list's switch, and Edit and
  // Delete share one switch.
  const bool enabled[] = {on.list, on.moveUp, on.moveDown, on.editDelete, on.editDelete, on.deleteAll};
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->Enable(enabled[i]);
  host.EnableDialogButtons(on.dialogButtons);
}

void PtpUlbPage::OnAdd(wxMouseEvent& event) {
  ApplyView(Editor().Add(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}

void PtpUlbPage::OnEdit(wxMouseEvent& event) {
  ApplyView(Editor().Edit(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}

void PtpUlbPage::OnEditCancel(wxCommandEvent& event) {
  ApplyView(Editor().Cancel(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}

void PtpUlbPage::OnSelected(wxCommandEvent& event) {
  ApplyView(Editor().Update(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}

void PtpUlbPage::OnEditOk(wxCommandEvent& event) {
  const int32_t protocol = ProtocolOfItem(host.NetworkProtocolItem());
  const int index = ControlledMasterListIndex(protocol);
  ControllerEditorInput input;
  input.selection = list->GetSelection();
  input.count = count->GetValue();
  // Only the visible protocol's field is read; when the protocol has no field, the address goes in
  // empty.
  input.addressText = index >= 0 ? FieldText(*address[size_t(index)]) : std::string();
  input.groupIdText = FieldText(*groupId);
  // The editor checks the input. On a refusal the view is left untouched and the host shows the
  // failure.
  const ControllerEditOutcome outcome = Editor().EditOk(protocol, input);
  if (outcome.refusal) {
    host.ShowFailure(*outcome.refusal);
    return;  // the editor stays open
  }
  ApplyView(outcome.view);
  event.Skip();
}

void PtpUlbPage::OnDelete(wxMouseEvent& event) {
  ApplyView(Editor().Delete(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}

void PtpUlbPage::OnDeleteAll(wxMouseEvent& event) {
  ApplyView(Editor().DeleteAll(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}

void PtpUlbPage::OnMoveUp(wxMouseEvent& event) {
  ApplyView(Editor().MoveUp(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}

void PtpUlbPage::OnMoveDown(wxMouseEvent& event) {
  ApplyView(Editor().MoveDown(ProtocolOfItem(host.NetworkProtocolItem()), list->GetSelection()));
  event.Skip();
}
