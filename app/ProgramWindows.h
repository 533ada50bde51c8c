#pragma once
// The windows a unit-group page opens in this program: status details,
// statistics summaries and the service preferences, served to the page
// through its provider seam so that the page includes none of them.
#include "panel/PanelWindows.h"

class ProgramWindows : public PanelWindowProvider {
 public:
  wxWindow* NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                             KRTRemoteConnection* connection) override;
  wxWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                 KRTUnitGroup* group) override;
  wxWindow* NewPreferences(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection) override;
  KRTUnitGroup* StatusDetailsGroup(wxWindow* window) override;
  void CloseStatusDetails(wxWindow* window) override;
  void UpdateStatusDetails(wxWindow* window, int phase) override;
  void UpdateStatisticsSummary(wxWindow* window) override;
  void ReloadPreferences(wxWindow* window) override;
};

// Installs the program's provider (at start).
void InstallProgramWindows();
