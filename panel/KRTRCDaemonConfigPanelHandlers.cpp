// Clicks on the page that only select or pass on: a click beside the grid, the disconnect button and the Overview's way to a
// group on its service's page. The group commands, the context menus and
// the files have files of their own.
#include "panel/KRTRCDaemonConfigPanel.h"

void KRTRCDaemonConfigPanel::OnClearSelection(wxMouseEvent& event) {
  groupGrid.ClearSelection();
  event.Skip();
}

void KRTRCDaemonConfigPanel::DisconnectService() {
  // The row may ask first; the service can drop out meanwhile, and the row
  // then discards this page, which lives on until this handler has returned.
  HandlerScope scope(this);
  if (retired || overviewRow == nullptr) return;
  overviewRow->Disconnect();
}

void KRTRCDaemonConfigPanel::SelectGroupRow(int row) {
  BuildControls();
  CatchUp();  // the rows as the ticks left them while the page was hidden
  groupGrid.ShowRowAlone(row);
}
