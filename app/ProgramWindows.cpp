#include "app/ProgramWindows.h"

#include "panel/KRTRCDaemonConfigPanel.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"

#include <wx/weakref.h>

wxWindow* ProgramWindows::NewStatusDetails(KRTRCDaemonConfigPanel*, KRTUnitGroup*, KRTRemoteConnection*) {
  return nullptr;
}

wxWindow* ProgramWindows::NewStatisticsSummary(KRTRCDaemonConfigPanel*, KRTRemoteConnection*, KRTUnitGroup*) {
  return nullptr;
}

wxWindow* ProgramWindows::NewPreferences(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection) {
  auto* dialog = new KRTRCDaemonPreferencesDialog(owner, connection);
  // The page lets go of the dialog when it closes, unless the page has
  // gone first or already keeps another one.
  wxWeakRef<KRTRCDaemonConfigPanel> page(owner);
  dialog->SetOnClosed([page, dialog] {
    if (page && page->GetPreferencesWindow() == dialog) page->SetPreferencesWindow(nullptr);
  });
  return dialog;
}

void ProgramWindows::ReloadPreferences(wxWindow* window) {
  if (auto* dialog = dynamic_cast<KRTRCDaemonPreferencesDialog*>(window)) dialog->Reload();
}

KRTUnitGroup* ProgramWindows::StatusDetailsGroup(wxWindow*) { return nullptr; }

void ProgramWindows::CloseStatusDetails(wxWindow*) {}

void InstallProgramWindows() {
  static ProgramWindows windows;
  SetPanelWindowProvider(&windows);
}
