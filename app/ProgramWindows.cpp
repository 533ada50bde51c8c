#include "app/ProgramWindows.h"

#include "panel/KRTRCDaemonConfigPanel.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "views/KRTRCStatsSummaryDialog.h"
#include "views/KRTRCStatusDetailsDialog.h"

#include <wx/weakref.h>

#include <algorithm>

namespace {

using WindowList = std::vector<wxWindow*>& (KRTRCDaemonConfigPanel::*)();

// The window leaves the page's list as it closes, unless the page has gone
// first.
template <typename Window>
Window* LeavesListWhenClosed(Window* window, KRTRCDaemonConfigPanel* owner, WindowList list) {
  wxWeakRef<KRTRCDaemonConfigPanel> page(owner);
  window->SetOnClosed([page, window, list] {
    if (!page) return;
    std::vector<wxWindow*>& open = (page.get()->*list)();
    open.erase(std::remove(open.begin(), open.end(), window), open.end());
  });
  return window;
}

}  // namespace

wxWindow* ProgramWindows::NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                                           KRTRemoteConnection* connection) {
  return LeavesListWhenClosed(new KRTRCStatusDetailsDialog(owner, group, connection), owner,
                              &KRTRCDaemonConfigPanel::GetStatusWindows);
}

wxWindow* ProgramWindows::NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                               KRTUnitGroup* group) {
  return LeavesListWhenClosed(new KRTRCStatsSummaryDialog(owner, connection, group), owner,
                              &KRTRCDaemonConfigPanel::GetSummaryWindows);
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
