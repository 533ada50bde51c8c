#include "app/ProgramWindows.h"

wxWindow* ProgramWindows::NewStatusDetails(KRTRCDaemonConfigPanel*, KRTUnitGroup*, KRTRemoteConnection*) {
  return nullptr;
}

wxWindow* ProgramWindows::NewStatisticsSummary(KRTRCDaemonConfigPanel*, KRTRemoteConnection*, KRTUnitGroup*) {
  return nullptr;
}

wxWindow* ProgramWindows::NewPreferences(KRTRCDaemonConfigPanel*, KRTRemoteConnection*) { return nullptr; }

KRTUnitGroup* ProgramWindows::StatusDetailsGroup(wxWindow*) { return nullptr; }

void ProgramWindows::CloseStatusDetails(wxWindow*) {}

void InstallProgramWindows() {
  static ProgramWindows windows;
  SetPanelWindowProvider(&windows);
}
