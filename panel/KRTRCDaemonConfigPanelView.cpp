// The page's refresh on every tick: statistics requests, the question about
// changed settings, the grid, the tool buttons and the summed statistics.

#include "common/DialogShell.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupFileActions.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PageActions.h"
#include "panel/PanelWindows.h"
#include "panel/UnsentCommandText.h"

void KRTRCDaemonConfigPanel::UpdateView(int phase) {
  if (retired) return;
  // Only the notebook's current page can be seen. The others leave their
  // grid, buttons and statistics alone (every changed text would make the
  // toolkit measure and draw it) and catch up when they are shown. Nothing
  // is frozen: the toolkit draws what changed once the tick has returned,
  // and freezing walks every child window twice.
  const bool seen = IsCurrentPage();
  if (connection) {
    KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
    if (daemon) {
      PlaceOpenedGroups(*daemon);
      if (phase == 0) RequestStatistics(daemon.get());
      CheckChangedSettings(daemon.get());
    }
    ReportUnsentCommands();
  }
  // A window whose group has gone closes before it would draw the group.
  CloseStatusWindowsOfGoneGroups(this);
  // Status windows read the rows-dirty flag, which the grid's refresh (or,
  // on a page not seen, the grid's TakeRowsDirty) clears: they go first. A window may
  // close itself here, so each pass works on a copy of its list.
  for (KeptWindow* window : std::vector<KeptWindow*>(statusWindows)) window->UpdateOnTick(phase);
  if (seen) {
    BuildControls();
    RefreshShownParts();
  } else {
    groupGrid.TakeRowsDirty();
    stale = true;
  }
  for (KeptWindow* window : std::vector<KeptWindow*>(summaryWindows)) window->UpdateOnTick(phase);
}

void KRTRCDaemonConfigPanel::RefreshShownParts() {
  stale = false;
  groupGrid.Refresh();
  ShowGroups();
  if (connection) toolRow.ShowNotice(openedGroups.Notice());
}

void KRTRCDaemonConfigPanel::CatchUp() {
  if (retired || !built) return;
  if (layoutOwed) {
    layoutOwed = false;
    FitToSize();
  }
  if (stale) RefreshShownParts();
}

bool KRTRCDaemonConfigPanel::SendIdleEvents(wxIdleEvent& event) {
  if (!IsCurrentPage()) return false;
  return krtPanel::SendIdleEvents(event);
}

bool KRTRCDaemonConfigPanel::IsCurrentPage() const {
  const krtNotebook* notebook = host ? host->GetNotebook() : nullptr;
  return notebook == nullptr || notebook->GetCurrentPage() == this;
}

void KRTRCDaemonConfigPanel::RequestStatistics(KRTDaemon* daemon) {
  // The groups are gathered under the model's lock and queued after it is
  // released: the connection's lock never nests inside a model lock. The
  // connection asks each group in turn, once its last answer has come.
  connection->QueueStatisticsRequests(ShareUnitGroups(*daemon));
}

void KRTRCDaemonConfigPanel::CheckChangedSettings(KRTDaemon* daemon) {
  {
    KRTLock hold(daemon);
    if (daemon->GetSettingsChanged() == 0) return;
    daemon->SetSettingsChanged(0);
  }
  if (preferencesWindow == nullptr || discardQuestionPending) return;
  // Asked once the tick has given back the remote control's lock; a page
  // gone by then asks nothing.
  discardQuestionPending = true;
  host->RunModal(this, [this] { AskDiscardChanges(); });
}

void KRTRCDaemonConfigPanel::AskDiscardChanges() {
  HandlerScope scope(this);
  if (retired || preferencesWindow == nullptr) {
    discardQuestionPending = false;
    return;
  }
  // The ticks go on while it is open; the service's going ends it as No.
  const bool discard = AskWarning(this, "Preferences have been changed.\nDiscard changes?", "Attention", true);
  discardQuestionPending = false;
  if (retired || !IsLoggedIn(connection)) return ShowServiceGoneBox(GoneWhile::kQuestion, connection);
  if (preferencesWindow == nullptr || !discard) return;
  preferencesWindow->Reload();
}

// Commands the connection could not build were dropped unsent: the user
// hears of it on the service's page, once the tick has given back the remote
// control's lock.
void KRTRCDaemonConfigPanel::ReportUnsentCommands() {
  const KRTRemoteConnection::UnsentCommands unsent = connection->TakeUnsentCommands();
  if (unsent.count == 0) return;
  const wxString text = ToDisplayText(UnsentCommandsText(unsent.count, unsent.lastType, GetAddressText(connection)));
  host->RunModal(this, [this, text] {
    HandlerScope scope(this);
    // Told even when the service drops out meanwhile: what was not sent is
    // still news.
    ServiceScope notice(nullptr);
    if (!retired) ShowErrorBox(this, text, "Error");
  });
}

void KRTRCDaemonConfigPanel::ShowGroups() {
  if (retired || !built) return;
  const GroupsTick groups =
      connection ? groupsReader.ReadService(ShareDaemon(connection), groupGrid.SelectedRows())
                 : groupsReader.ReadOverview(*host->GetRemoteControl());
  UpdateButtons(groups);
  UpdateSummarizedStatistics(groups);
}

void KRTRCDaemonConfigPanel::UpdateButtons(const GroupsTick& groups) {
  ToolButtonInputs in;
  in.servicePage = connection != nullptr;
  if (in.servicePage) {
    in.role = LoginRole(connection);
    in.selectedRows = int(groups.selected.size());
    in.rows = groupGrid.Control()->GetNumberRows();
    in.anyRunning = groups.anyRunning;
    in.anyStopped = groups.anyStopped;
    in.anySelectedRunning = groups.anySelectedRunning;
    in.anySelectedStopped = groups.anySelectedStopped;
  }
  toolRow.ShowEnabled(ComputeToolButtonStates(in));
}

void KRTRCDaemonConfigPanel::UpdateSummarizedStatistics(const GroupsTick& groups) {
  const int selected = int(groups.selected.size());
  const StatisticsSummer& summer = groups.Sum();
  // With rows selected on a service's page, the title names the last group summed.
  const std::string& name = groups.lastSelectedName;
  const bool named = connection && selected > 0 && groups.summedSelected > 0;
  statistics.Show(summer.ValueTexts(), SummaryTitle(connection != nullptr, selected, named ? &name : nullptr));
}
