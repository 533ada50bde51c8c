/*
 * Implements the program's window provider for unit-group pages. Each factory creates a dialog and
 * attaches a close callback that updates the page's bookkeeping through a weak reference. Popup
 * menus are counted while they run so AnyPopupMenuOpen can report them. InstallProgramWindows
 * registers a single static instance.
 */
#include "app/ProgramWindows.h"

#include "panel/KRTRCDaemonConfigPanel.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "views/KRTRCStatsSummaryDialog.h"
#include "views/KRTRCStatusDetailsDialog.h"

#include <wx/weakref.h>

#include <algorithm>

namespace {

using WindowList = std::vector<KeptWindow*>& (KRTRCDaemonConfigPanel::*)();

// The window leaves the page's list as it closes, unless the page has gone
// first.
KeptWindow* LeavesListWhenClosed(KeptWindow* window, KRTRCDaemonConfigPanel* owner, WindowList list) {
  // The weak reference turns null if the page is destroyed before the window closes, so the
  // callback then touches nothing.
  wxWeakRef<KRTRCDaemonConfigPanel> page(owner);
  window->SetOnClosed([page, window, list] {
    if (!page) return;
    // Calls the given member function to reach the page's status or summary list, and removes
    // every entry for this window.
    std::vector<KeptWindow*>& open = (page.get()->*list)();
    open.erase(std::remove(open.begin(), open.end(), window), open.end());
  });
  return window;
}

// Counts nested menus, since the tick may open another while one is shown.
int openPopupMenus = 0;

}  // namespace

bool AnyPopupMenuOpen() { return openPopupMenus > 0; }

void ProgramWindows::ShowPopupMenu(wxWindow* page, wxMenu* menu, const wxPoint& at) {
  // The count stays raised for the whole blocking menu loop and drops once it returns.
  ++openPopupMenus;
  PanelWindowProvider::ShowPopupMenu(page, menu, at);
  --openPopupMenus;
}

KeptWindow* ProgramWindows::NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                                             KRTRemoteConnection* connection) {
  return LeavesListWhenClosed(new KRTRCStatusDetailsDialog(owner, group, connection), owner,
                              &KRTRCDaemonConfigPanel::GetStatusWindows);
}

KeptWindow* ProgramWindows::NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                                 KRTUnitGroup* group) {
  return LeavesListWhenClosed(new KRTRCStatsSummaryDialog(owner, connection, group), owner,
                              &KRTRCDaemonConfigPanel::GetSummaryWindows);
}

KeptWindow* ProgramWindows::NewPreferences(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection) {
  auto* dialog = new KRTRCDaemonPreferencesDialog(owner, connection);
  // The page lets go of the dialog when it closes, unless the page has
  // gone first or already keeps another one.
  wxWeakRef<KRTRCDaemonConfigPanel> page(owner);
  KeptWindow* window = dialog;
  dialog->SetOnClosed([page, window] {
    // A page that already keeps a newer preferences dialog keeps it.
    if (page && page->GetPreferencesWindow() == window) page->SetPreferencesWindow(nullptr);
  });
  return dialog;
}

void InstallProgramWindows() {
  // Static, so the provider lives as long as the program and the pages holding its pointer.
  static ProgramWindows windows;
  SetPanelWindowProvider(&windows);
}
