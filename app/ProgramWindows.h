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
};

// Installs the program's provider (at start).
void InstallProgramWindows();
