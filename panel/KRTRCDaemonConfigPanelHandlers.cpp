// Clicks on the page. The group commands, the context menus, the files and
// the windows they open come with the page's command handlers; until then
// these pass their events on and change nothing.
#include <wx/grid.h>

#include "app/KRTRCDaemonOverviewPanel.h"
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

void KRTRCDaemonConfigPanel::OnGridCellRightClick(wxGridEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnGridCellDoubleClick(wxGridEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnGridLabelRightClick(wxGridEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnMenuEditGroup(wxCommandEvent&) {}
void KRTRCDaemonConfigPanel::OnMenuDeleteGroup(wxCommandEvent&) {}
void KRTRCDaemonConfigPanel::OnMenuStartGroup(wxCommandEvent&) {}
void KRTRCDaemonConfigPanel::OnMenuStopGroup(wxCommandEvent&) {}
void KRTRCDaemonConfigPanel::OnMenuResetStatistics(wxCommandEvent&) {}
void KRTRCDaemonConfigPanel::OnMenuStatusDetails(wxCommandEvent&) {}
void KRTRCDaemonConfigPanel::OnMenuStatisticsSummary(wxCommandEvent&) {}
void KRTRCDaemonConfigPanel::OnAddGroup(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnEditGroup(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnDeleteGroups(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnDeleteAllGroups(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnOpenConfiguration(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnSaveConfiguration(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnStartAllGroups(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnStopAllGroups(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnStartGroups(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnStopGroups(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnShowStatusDetails(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnShowStatisticsSummary(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnResetAllStatistics(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnResetStatistics(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnPreferences(wxMouseEvent& event) { event.Skip(); }
void KRTRCDaemonConfigPanel::OnSaveStatistics(wxMouseEvent& event) { event.Skip(); }

void KRTRCDaemonConfigPanel::OnDisconnect(wxMouseEvent& event) {
  // The row may ask first; the service can drop out meanwhile, and the row
  // then discards this page, which lives on until this handler has returned.
  HandlerScope scope(this);
  event.Skip();
  if (retired || overviewRow == nullptr) return;
  wxCommandEvent none(wxEVT_NULL, 0);
  overviewRow->OnDisconnect(none);
}
