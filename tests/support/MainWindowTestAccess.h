#pragma once
// How tests and benchmarks reach into the main window without a getter of
// its own: a control is found by its id (the window's id table), as a user
// finds it by its place; the service rows are the Main page's list, in its
// order; the Overview page is the notebook's last tab. What no control shows
// (the tick's phase, the controller preferences the window keeps) is read
// through MainWindowTestAccess, which the window names its friend.
#include <wx/sizer.h>

#include <vector>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "app/Termination.h"
#include "panel/KRTRCDaemonConfigPanel.h"

// The control `id` among the children of `window` as its type; null when
// there is none or it is of another type.
template <typename Control>
Control* FindControl(const wxWindow* window, wxWindowID id) {
  return dynamic_cast<Control*>(window->FindWindow(id));
}

// The service rows as the Main page lists them, hidden ones included.
inline std::vector<KRTRCDaemonOverviewPanel*> ListedRows(const KRTRCMainDialog& window) {
  std::vector<KRTRCDaemonOverviewPanel*> rows;
  const wxWindow* list = window.FindWindow(KRTRCMainDialog::kDaemonListId);
  for (wxSizerItem* item : list->GetSizer()->GetChildren()) {
    if (auto* row = dynamic_cast<KRTRCDaemonOverviewPanel*>(item->GetWindow())) rows.push_back(row);
  }
  return rows;
}

// The "Overview" page, with its controls.
inline KRTRCDaemonConfigPanel* OverviewPage(const KRTRCMainDialog& window) {
  krtNotebook* notebook = window.GetNotebook();
  auto* page = dynamic_cast<KRTRCDaemonConfigPanel*>(notebook->GetPage(notebook->GetPageCount() - 1));
  if (page) page->BuildControls();
  return page;
}

struct MainWindowTestAccess {
  static int TickPhase(const KRTRCMainDialog& window) { return window.tickPhase; }
  // The controller preferences while the window keeps them open.
  static const KRTRCRemoteControlPreferencesDialog* PreferencesDialog(const KRTRCMainDialog& window) {
    return window.preferencesDialog;
  }
  // What SIGINT or SIGTERM leads to, without the signal: the window stops
  // from the event loop, once no tick or dialog is on the stack.
  static void RequestTermination(KRTRCMainDialog& window) {
    window.WatchTerminationSignals();
    window.termination->Request();
  }
};
