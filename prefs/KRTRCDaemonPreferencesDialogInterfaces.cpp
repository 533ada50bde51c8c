// The Interfaces page of the service preferences: the service's interfaces,
// read-only but for the alias.
#include <wx/krtWx.h>

#include "common/ModelText.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/ServiceFieldText.h"

// Returns -1 when nothing is selected or when the selected row lies beyond the copy's interfaces,
// so callers can index the copy whenever the result is non-negative.
long KRTRCDaemonPreferencesDialog::SelectedInterfaceRow() const {
  const long row = interfaceList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  return row >= 0 && size_t(row) < copy.interfaces.size() ? row : -1;
}

void KRTRCDaemonPreferencesDialog::UpdateInterfacesPage(bool refill) {
  // The selection is noted before the refill so it can be restored afterwards.
  const long noted = SelectedInterfaceRow();
  if (refill) {
    std::vector<ShownListRows::Row> rows;
    rows.reserve(copy.interfaces.size());
    for (const KRTRef<KRTNetIf>& netIf : copy.interfaces) {
      const InterfaceRowTexts texts = InterfaceRow(*netIf);
      rows.push_back({texts.index, ToDisplayText(texts.name), texts.mac, ToDisplayText(texts.alias)});
    }
    // Freezing the list keeps it from redrawing once for each row while it is refilled.
    interfaceList->Freeze();
    shownInterfaces.Show(*interfaceList, rows);
    SelectAfterRefill(interfaceList, noted);
    interfaceList->Thaw();
    const long selected = SelectedInterfaceRow();
    // After a refill, the detail fields are refreshed from the copy for the row selected again.
    if (selected >= 0) ShowInterface(selected);
  }
  ShowInterfaceEnables();
}

void KRTRCDaemonPreferencesDialog::ShowInterfaceEnables() {
  // The enables follow from the page mode and from whether a valid row is selected.
  const InterfacePageEnables on = ComputeInterfacePageEnables(interfacePageMode, SelectedInterfaceRow() >= 0);
  for (wxWindow* control :
       {static_cast<wxWindow*>(interfaceNameLabel), static_cast<wxWindow*>(interfaceNameField),
        static_cast<wxWindow*>(interfaceMacLabel), static_cast<wxWindow*>(interfaceMacField),
        static_cast<wxWindow*>(interfaceAddressesLabel), static_cast<wxWindow*>(interfaceAddressesField)})
    if (control->IsEnabled()) control->Disable();
  for (wxWindow* control : {static_cast<wxWindow*>(aliasLabel), static_cast<wxWindow*>(aliasField),
                            static_cast<wxWindow*>(applyAliasButton), static_cast<wxWindow*>(cancelAliasButton)})
    if (control->IsEnabled() != on.alias) control->Enable(on.alias);
  if (interfaceList->IsEnabled() != on.list) interfaceList->Enable(on.list);
  if (editAliasButton->IsButtonEnabled() != on.edit) editAliasButton->Enable(on.edit);
}

void KRTRCDaemonPreferencesDialog::ShowInterface(long row) {
  // row must be a valid index, such as a non-negative result of SelectedInterfaceRow.
  const KRTNetIf& netIf = *copy.interfaces[size_t(row)];
  const InterfaceRowTexts texts = InterfaceRow(netIf);
  interfaceNameField->SetValue(ToDisplayText(texts.name));
  interfaceMacField->SetValue(texts.mac);
  interfaceAddressesField->SetValue(FurtherAddressLines(netIf));
  aliasField->SetValue(ToDisplayText(texts.alias));
}

void KRTRCDaemonPreferencesDialog::OnInterfaceSelected(wxListEvent& event) {
  event.Skip();
  // While refilling is set, the event is passed on but the fields are left as they are.
  if (refilling) return;
  const long row = SelectedInterfaceRow();
  if (row >= 0) ShowInterface(row);
  ShowInterfaceEnables();
}

void KRTRCDaemonPreferencesDialog::OnEditAlias(wxMouseEvent& event) {
  interfacePageMode = InterfacePageMode::EditAlias;
  UpdateInterfacesPage(false);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnInterfaceDoubleClick(wxMouseEvent& event) {
  event.Skip();
  // A double-click starts editing only from View and only with a valid row selected.
  if (interfacePageMode != InterfacePageMode::View || SelectedInterfaceRow() < 0) return;
  interfacePageMode = InterfacePageMode::EditAlias;
  UpdateInterfacesPage(false);
}

void KRTRCDaemonPreferencesDialog::OnApplyAlias(wxCommandEvent& event) {
  const long row = SelectedInterfaceRow();
  if (interfacePageMode == InterfacePageMode::EditAlias && row >= 0)
    copy.interfaces[size_t(row)]->SetDescription(ToModelText(aliasField->GetValue(), kAliasBytes));
  interfacePageMode = InterfacePageMode::View;
  // The list is refilled so its Alias column shows the new text.
  UpdateInterfacesPage(true);
  event.Skip();
}

// The alias field keeps what was typed.
void KRTRCDaemonPreferencesDialog::OnCancelAlias(wxCommandEvent& event) {
  interfacePageMode = InterfacePageMode::View;
  // No refill is needed, because the copy is unchanged.
  UpdateInterfacesPage(false);
  event.Skip();
}
