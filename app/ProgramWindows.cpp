#include "app/ProgramWindows.h"

#include "panel/KRTRCDaemonConfigPanel.h"
#include "views/KRTRCStatsSummaryDialog.h"
#include "views/KRTRCStatusDetailsDialog.h"

wxWindow* ProgramWindows::NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                                           KRTRemoteConnection* connection) {
  return new KRTRCStatusDetailsDialog(owner, group, connection, &owner->GetStatusWindows());
}

wxWindow* ProgramWindows::NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                               KRTUnitGroup* group) {
  return new KRTRCStatsSummaryDialog(owner, connection, group, &owner->GetSummaryWindows());
}

wxWindow* ProgramWindows::NewPreferences(KRTRCDaemonConfigPanel*, KRTRemoteConnection*) { return nullptr; }

KRTUnitGroup* ProgramWindows::StatusDetailsGroup(wxWindow* window) {
  auto* status = dynamic_cast<KRTRCStatusDetailsDialog*>(window);
  return status ? status->GetGroup() : nullptr;
}

void ProgramWindows::CloseStatusDetails(wxWindow* window) {
  if (auto* status = dynamic_cast<KRTRCStatusDetailsDialog*>(window)) status->CloseWindow();
}

void ProgramWindows::UpdateStatusDetails(wxWindow* window, int phase) {
  if (auto* status = dynamic_cast<KRTRCStatusDetailsDialog*>(window)) status->UpdateStatus(phase);
}

void ProgramWindows::UpdateStatisticsSummary(wxWindow* window) {
  if (auto* summary = dynamic_cast<KRTRCStatsSummaryDialog*>(window)) summary->UpdateValues();
}

void InstallProgramWindows() {
  static ProgramWindows windows;
  SetPanelWindowProvider(&windows);
}
