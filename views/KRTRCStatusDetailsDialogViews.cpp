// The status window's tick and its unit views. Each reads the model into
// plain values under the model's locks, formats them with plain functions
// and touches only the controls whose text changed; requests are queued
// after every model lock is given back.
#include <wx/krtWx.h>

#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnit.h"
#include "views/KRTRCStatusDetailsDialog.h"
#include "views/StatusRequests.h"
#include "views/StatusSnapshot.h"

void KRTRCStatusDetailsDialog::UpdateStatus(int phase) {
  // Not frozen: the toolkit draws what changed once the tick has returned.
  const int32_t kind = group->GetKind();
  if (VirtualChoice* choice = UnitChoice(kind)) {
    RefillUnitsWhenAsked(choice);
    QueueRequests(phase, kind, choice->GetSelection());
    if (kind == kKRTKindNTP) {
      ShowNtpUnit();
    } else {
      ShowPtpUnit();
      ShowPortStateCounts();
    }
  }
}

VirtualChoice* KRTRCStatusDetailsDialog::UnitChoice(int32_t kind) const {
  switch (kind) {
    case kKRTKindNTP: return ntpChoice;
    case kKRTKindPTP: return ptpChoice;
    default: return nullptr;
  }
}

void KRTRCStatusDetailsDialog::RefillUnitsWhenAsked(VirtualChoice* choice) {
  // The rows-dirty flag is read, never cleared: the page's grid refresh,
  // after every status window of the tick, clears it.
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  const bool rowsDirty = daemon && daemon->GetRowsDirty() != 0;
  if (!NeedsUnitRefill(int(choice->GetCount()), group->GetUnitCount(), rowsDirty)) return;
  const int remembered = choice->GetSelection();
  std::vector<std::string> texts = ReadUnitItemTexts(*group);
  std::vector<std::string>& shown = choice == ntpChoice ? ntpItems : ptpItems;
  // Filled again only when its items would change; the list draws its rows
  // when it is opened.
  if (texts != shown) {
    std::vector<wxString> items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(ToDisplayText(text));
    choice->SetItems(std::move(items));
    shown = std::move(texts);
  }
  const int selection = SelectionAfterRefill(remembered, int(choice->GetCount()));
  if (choice->GetSelection() != selection) choice->SetSelection(selection);
}

void KRTRCStatusDetailsDialog::QueueRequests(int phase, int32_t kind, int selected) {
  StatusRequestInputs in;
  in.phase = phase;
  in.kind = kind;
  in.selected = selected;
  in.unitCount = group->GetUnitCount();
  in.loggedIn = IsLoggedIn(connection);
  const std::vector<StatusRequest> requests = PlanStatusRequests(in);
  if (requests.empty()) return;
  const KRTRef<KRTUnit> unit = ShareSelectedUnit(*group, selected);
  for (const StatusRequest& request : requests) {
    KRTDefClass* payload = request.payload == RequestPayload::Group ? static_cast<KRTDefClass*>(group) : unit.get();
    if (payload) connection->QueueCommand(request.type, payload);
  }
}

void KRTRCStatusDetailsDialog::StepUnit(VirtualChoice* choice, ArrowStep step) {
  const int selected = choice->GetSelection();
  const int next = StepSelection(selected, int(choice->GetCount()), step);
  if (next != selected) choice->SetSelection(next);
  UpdateStatus(0);
}

void KRTRCStatusDetailsDialog::ShowArrows(krtModernButton* left, krtModernButton* right, int selected, int count) {
  const ArrowStates enabled = ArrowEnables(selected, count);
  if (left->IsButtonEnabled() != enabled.left) left->Enable(enabled.left);
  if (right->IsButtonEnabled() != enabled.right) right->Enable(enabled.right);
}

void KRTRCStatusDetailsDialog::ShowNtpUnit() {
  const int selected = ntpChoice->GetSelection();
  ShowArrows(ntpLeft, ntpRight, selected, int(ntpChoice->GetCount()));
  const NtpViewTexts texts = FormatNtpView(ReadNtpUnit(*group, selected));
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i]) ntpValues[i].Show(*texts[i]);
}

void KRTRCStatusDetailsDialog::ShowPtpUnit() {
  const int selected = ptpChoice->GetSelection();
  ShowArrows(ptpLeft, ptpRight, selected, int(ptpChoice->GetCount()));
  const PtpUnitSnapshot unit = ReadPtpUnit(*group, selected);
  // Without a unit every PTP text keeps what it shows.
  if (!unit.unitSelected) return;
  portState.Show(PortStateText(unit.portState));
  switch (unit.view) {
    case PtpUnitView::MasterMulticast:
    case PtpUnitView::MasterUnicast:
      ShowMaster(
          FormatMasterView(unit.master, unit.view == PtpUnitView::MasterMulticast, unit.portState, unit.configured));
      break;
    case PtpUnitView::Slave: ShowSlaves(unit.slaves); break;
    case PtpUnitView::ControlledMaster: ShowControlledMasters(unit.controlledMasters); break;
    case PtpUnitView::None: break;
  }
}

void KRTRCStatusDetailsDialog::ShowPortStateCounts() {
  const std::array<uint32_t, kKRTPortStateCount> counts = ReadPortStateCounts(*group);
  for (size_t i = 0; i < counts.size(); ++i) portStateCounts[i].Show(std::to_string(counts[i]));
}

void KRTRCStatusDetailsDialog::ShowMaster(const PtpMasterTexts& texts) {
  for (size_t i = 0; i < texts.size(); ++i) masterValues[i].Show(texts[i]);
}

void KRTRCStatusDetailsDialog::ShowSlaves(const std::vector<PtpSlaveValues>& slaves) {
  slaveCount.Show(std::to_string(slaves.size()));
  // Only a changed number of slaves fills the list again; changed addresses
  // show at the next such fill.
  if (slaveList->GetCount() != slaves.size()) {
    const int remembered = slaveList->GetSelection();
    wxArrayString items;
    for (const PtpSlaveValues& slave : slaves) items.push_back(ToDisplayText(slave.address));
    slaveList->Clear();
    if (!items.empty()) slaveList->Append(items);
    const int selection = SelectionAfterRefill(remembered, int(items.size()));
    if (selection >= 0) slaveList->SetSelection(selection);
  }
  ShowSlaveDetails(slaves);
}

void KRTRCStatusDetailsDialog::ShowSlaveDetails(const std::vector<PtpSlaveValues>& slaves) {
  const int selected = slaveList->GetSelection();
  const bool valid = selected >= 0 && size_t(selected) < slaves.size();
  const PtpSlaveTexts texts = FormatSlaveDetails(valid ? &slaves[size_t(selected)] : nullptr);
  for (size_t i = 0; i < texts.size(); ++i) slaveDetails[i].Show(texts[i]);
}

void KRTRCStatusDetailsDialog::OnSlaveSelected(wxCommandEvent& event) {
  if (const auto slaves = ReadPtpSlaves(*group, ptpChoice->GetSelection())) ShowSlaveDetails(*slaves);
  event.Skip();
}

void KRTRCStatusDetailsDialog::ShowControlledMasters(const std::vector<PtpControlledMasterValues>& masters) {
  masterCount.Show(std::to_string(masters.size()));
  // The list is kept in place: rows come and go at its end and only the
  // cells whose text changed are set, so that a selected row stays.
  while (masterRows.size() > masters.size()) {
    masterList->DeleteItem(long(masterRows.size() - 1));
    masterRows.pop_back();
  }
  for (size_t i = 0; i < masters.size(); ++i) {
    const PtpControlledMasterRow row = FormatControlledMasterRow(i, masters[i]);
    if (i == masterRows.size()) {
      masterList->InsertItem(long(i), ToDisplayText(row[0]));
      masterRows.push_back(PtpControlledMasterRow{row[0]});
    }
    PtpControlledMasterRow& shown = masterRows[i];
    for (size_t column = 0; column < row.size(); ++column) {
      if (shown[column] == row[column]) continue;
      masterList->SetItem(long(i), int(column), ToDisplayText(row[column]));
      shown[column] = row[column];
    }
  }
}
