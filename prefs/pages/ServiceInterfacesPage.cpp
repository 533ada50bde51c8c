/*
 * Shows the copy's network interfaces in a single-selection list, with read-only fields for the
 * selected one; only its alias can be edited. A mode, View or EditAlias, together with whether a
 * row is selected, decides the enables through ComputeInterfacePageEnables. The edit button or a
 * double click enters EditAlias; Apply writes the alias into the copy's interface and refills the
 * list, and Cancel just returns to View. Show(true) rebuilds the rows from the copy through
 * ShownListRows and keeps the noted selection, while Show(false) only updates the enables.
 */
#include "prefs/pages/ServiceInterfacesPage.h"

#include <wx/intl.h>
#include <wx/krtWx.h>
#include <wx/sizer.h>

#include "common/DialogShell.h"
#include "common/ModelText.h"
#include "prefs/ServiceFieldText.h"
#include "prefs/ServiceWorkingCopy.h"
#include "prefs/pages/ServicePageRows.h"

void ServiceInterfacesPage::Build(ServicePageRows& rows) {
  nameField = rows.LabelledField(_(kNameLabel), kInterfaceNameId, kAliasBytes, &nameLabel, wxTE_READONLY);
  macField = rows.LabelledField(_("MAC Address:"), kInterfaceMacId, 17, &macLabel, wxTE_READONLY);
  addressesField = rows.LabelledField(_("IP Address(es):"), kInterfaceAddressesId, 0, &addressesLabel,
                                      wxTE_READONLY | wxTE_MULTILINE, 81);
  aliasField = rows.LabelledField(_("Alias:"), kInterfaceAliasId, kAliasBytes, &aliasLabel);
  const CancelOkButtons aliasButtons = AddInlineOkCancel(rows.Page(), rows.NewRow(), kApplyAliasId, kCancelAliasId);
  applyAliasButton = aliasButtons.ok;
  cancelAliasButton = aliasButtons.cancel;
  rows.Separator();

  wxBoxSizer* row = rows.NewRow();
  list = rows.List(row, kInterfaceListId);
  list->SetMinSize(wxSize(30, 150));
  list->AppendColumn(_("Index"), wxLIST_FORMAT_CENTRE, 45, 0);
  list->AppendColumn(_("Name"), wxLIST_FORMAT_CENTRE, 70, 1);
  list->AppendColumn(_("MAC Address"), wxLIST_FORMAT_LEFT, 140, 0);
  list->AppendColumn(_("Alias"), wxLIST_FORMAT_LEFT, 115, 0);
  editAliasButton = rows.ImageButton(row, wxID_ANY, kEditImage, wxEmptyString, wxALIGN_TOP);
  rows.Space(5, 5);

  // The alias is cut to kAliasBytes of UTF-8 while it is typed, the same limit that ToModelText
  // applies on Apply.
  FitWhileTyped(*aliasField, kAliasBytes);
  list->Bind(wxEVT_LIST_ITEM_SELECTED, &ServiceInterfacesPage::OnSelected, this);
  list->Bind(wxEVT_LEFT_DCLICK, &ServiceInterfacesPage::OnDoubleClick, this);
  editAliasButton->Bind(wxEVT_LEFT_UP, &ServiceInterfacesPage::OnEditAlias, this);
  applyAliasButton->Bind(wxEVT_BUTTON, &ServiceInterfacesPage::OnApplyAlias, this);
  cancelAliasButton->Bind(wxEVT_BUTTON, &ServiceInterfacesPage::OnCancelAlias, this);
}

long ServiceInterfacesPage::SelectedRow() const {
  // Searching from -1 finds the first selected item, which is the only one in this
  // single-selection list. An index outside the copy's interfaces gives -1, as if nothing were
  // selected.
  const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  return row >= 0 && size_t(row) < Copy().interfaces.size() ? row : -1;
}

void ServiceInterfacesPage::Show(bool refill) {
  if (refill) {
    // The selection is noted before the rows are replaced so that Refill can select the same row
    // again.
    const long noted = SelectedRow();
    std::vector<ShownListRows::Row> rows;
    rows.reserve(Copy().interfaces.size());
    for (const KRTRef<KRTNetIf>& netIf : Copy().interfaces) {
      const InterfaceRowTexts texts = InterfaceRow(*netIf);
      rows.push_back({texts.index, ToDisplayText(texts.name), texts.mac, ToDisplayText(texts.alias)});
    }
    shown.Refill(*list, rows, noted);
    const long selected = SelectedRow();
    // The fields are filled again here because OnSelected ignores the selection events that Refill
    // causes.
    if (selected >= 0) ShowInterface(selected);
  }
  ShowEnables();
}

void ServiceInterfacesPage::ShowEnables() {
  const InterfacePageEnables on = ComputeInterfacePageEnables(mode, SelectedRow() >= 0);
  // Name, MAC and addresses are display only, so they are disabled in every mode.
  for (wxWindow* control : {static_cast<wxWindow*>(nameLabel), static_cast<wxWindow*>(nameField),
                            static_cast<wxWindow*>(macLabel), static_cast<wxWindow*>(macField),
                            static_cast<wxWindow*>(addressesLabel), static_cast<wxWindow*>(addressesField)})
    if (control->IsEnabled()) control->Disable();
  for (wxWindow* control : {static_cast<wxWindow*>(aliasLabel), static_cast<wxWindow*>(aliasField),
                            static_cast<wxWindow*>(applyAliasButton), static_cast<wxWindow*>(cancelAliasButton)})
    if (control->IsEnabled() != on.alias) control->Enable(on.alias);
  if (list->IsEnabled() != on.list) list->Enable(on.list);
  if (editAliasButton->IsButtonEnabled() != on.edit) editAliasButton->Enable(on.edit);
}

void ServiceInterfacesPage::ShowInterface(long row) {
  // `row` must be a valid index into the copy's interfaces; the callers take it from SelectedRow
  // after checking that it is not negative.
  const KRTNetIf& netIf = *Copy().interfaces[size_t(row)];
  const InterfaceRowTexts texts = InterfaceRow(netIf);
  nameField->SetValue(ToDisplayText(texts.name));
  macField->SetValue(texts.mac);
  addressesField->SetValue(FurtherAddressLines(netIf));
  aliasField->SetValue(ToDisplayText(texts.alias));
}

void ServiceInterfacesPage::OnSelected(wxListEvent& event) {
  event.Skip();
  // Selections made by Refill are skipped; Show(true) fills the fields itself once the refill is
  // done.
  if (shown.Refilling()) return;
  const long row = SelectedRow();
  if (row >= 0) ShowInterface(row);
  ShowEnables();
}

void ServiceInterfacesPage::OnEditAlias(wxMouseEvent& event) {
  mode = InterfacePageMode::EditAlias;
  Show(false);
  event.Skip();
}

void ServiceInterfacesPage::OnDoubleClick(wxMouseEvent& event) {
  event.Skip();
  // The edit button is guarded by its enable state, but a double click is not, so this line checks
  // the mode and the selection itself.
  if (mode != InterfacePageMode::View || SelectedRow() < 0) return;
  mode = InterfacePageMode::EditAlias;
  Show(false);
}

void ServiceInterfacesPage::OnApplyAlias(wxCommandEvent& event) {
  const long row = SelectedRow();
  // The alias is saved only while editing with a row selected; in every case the page goes back to
  // View.
  if (mode == InterfacePageMode::EditAlias && row >= 0)
    Copy().interfaces[size_t(row)]->SetDescription(ToModelText(aliasField->GetValue(), kAliasBytes));
  mode = InterfacePageMode::View;
  // A refill is needed so that the list's Alias column shows the new text.
  Show(true);
  event.Skip();
}

// The alias field keeps what was typed.
void ServiceInterfacesPage::OnCancelAlias(wxCommandEvent& event) {
  mode = InterfacePageMode::View;
  // Without a refill the list still shows the copy's alias, while the field keeps whatever was
  // typed.
  Show(false);
  event.Skip();
}
