// Clicks on the page that only select or pass on: the cell selection, a
// click beside the grid and the disconnect button. The group commands, the
// context menus and the files have files of their own.
#include <wx/grid.h>

#include "panel/KRTRCDaemonConfigPanel.h"

void KRTRCDaemonConfigPanel::OnGridSelectCell(wxGridEvent& event) {
  // The Overview page shows rows of several services: nothing stays selected.
  if (IsOverviewPage()) grid->ClearSelection();
  event.Skip();
}

void KRTRCDaemonConfigPanel::OnClearSelection(wxMouseEvent& event) {
  grid->ClearSelection();
  event.Skip();
}

void KRTRCDaemonConfigPanel::OnDisconnect(wxMouseEvent& event) {
  // The row may ask first; the service can drop out meanwhile, and the row
  // then discards this page, which lives on until this handler has returned.
  HandlerScope scope(this);
  event.Skip();
  if (retired || overviewRow == nullptr) return;
  overviewRow->Disconnect();
}
