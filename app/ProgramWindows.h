#pragma once
// The windows a unit-group page opens in this program: status details,
// statistics summaries and the service preferences, served to the page
// through its provider seam so that the page includes none of them.
#include "panel/PanelWindows.h"

class ProgramWindows : public PanelWindowProvider {
 public:
  KeptWindow* NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                               KRTRemoteConnection* connection) override;
  KeptWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                   KRTUnitGroup* group) override;
  KeptWindow* NewPreferences(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection) override;
  void ShowPopupMenu(wxWindow* page, wxMenu* menu, const wxPoint& at) override;
};

// Whether one of the program's context menus is open: the toolkit runs a
// loop of its own meanwhile, in which the tick runs, and the window the
// menu belongs to may not be destroyed under it.
bool AnyPopupMenuOpen();

// Installs the program's provider (at start).
void InstallProgramWindows();
