// The page's refresh on every tick: statistics requests, the question about
// changed settings, the grid, the tool buttons and the summed statistics.
#include <wx/msgdlg.h>

#include "app/ConnectionAccess.h"
#include "app/KRTRCMainDialog.h"
#include "app/ModelText.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"

namespace {

// The login user's role, read under the connection's lock; an anonymous
// login counts as role 0.
int32_t LoginRole(const KRTRemoteConnection* connection) {
  KRTLock hold(connection);
  const KRTRemoteUser* user = connection->GetUser();
  return user ? user->GetRole() : 0;
}

std::vector<int> SelectedRowsAscending(const krtGrid* grid) {
  const wxArrayInt selected = grid->GetSelectedRows();
  return SortIndicesAscending(std::vector<int>(selected.begin(), selected.end()));
}

}  // namespace

void KRTRCDaemonConfigPanel::UpdateView(int phase) {
  if (retired) return;
  Freeze();
  if (connection) {
    KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
    if (daemon) {
      if (phase == 0) RequestStatistics(daemon.get());
      CheckChangedSettings(daemon.get());
    }
  }
  // The open status-details windows refresh here with the phase, once they
  // exist.
  RefreshGrid();
  UpdateButtons();
  UpdateSummarizedStatistics();
  // The open statistics-summary windows refresh here, once they exist.
  Thaw();
}

void KRTRCDaemonConfigPanel::RequestStatistics(KRTDaemon* daemon) {
  // The groups are gathered under the model's lock and queued after it is
  // released: the connection's lock never nests inside a model lock.
  std::vector<KRTRef<KRTUnitGroup>> groups;
  {
    KRTLock hold(daemon);
    for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i)
      groups.push_back(KRTRef<KRTUnitGroup>::Share(daemon->GetUnitGroup(i)));
  }
  for (const KRTRef<KRTUnitGroup>& group : groups) connection->QueueCommand(kKRTMsgRequestStatistics, group.get());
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
  mainDialog->RunModal(this, [this] { AskDiscardChanges(); });
}

void KRTRCDaemonConfigPanel::AskDiscardChanges() {
  HandlerScope scope(this);
  if (retired || preferencesWindow == nullptr) {
    discardQuestionPending = false;
    return;
  }
  const int answer = wxMessageBox("Preferences have been changed.\nDiscard changes?", "Attention",
                                  wxYES_NO | wxYES_DEFAULT | wxICON_EXCLAMATION);
  discardQuestionPending = false;
  if (retired || preferencesWindow == nullptr || answer != wxYES) return;
  // The service-preferences window reloads its pages from the model here,
  // once it exists.
}

void KRTRCDaemonConfigPanel::UpdateButtons() {
  const ToolButtonFlags enabled = ComputeToolButtonStates(ReadButtonInputs());
  for (int i = 0; i < kToolButtonCount; ++i) {
    krtModernButton* button = GetToolButton(ToolButton(i));
    if (button->IsButtonEnabled() != enabled[size_t(i)]) button->Enable(enabled[size_t(i)]);
  }
}

ToolButtonInputs KRTRCDaemonConfigPanel::ReadButtonInputs() const {
  ToolButtonInputs in;
  in.servicePage = connection != nullptr;
  if (!in.servicePage) return in;
  in.role = LoginRole(connection);
  const wxArrayInt selected = grid->GetSelectedRows();
  in.selectedRows = int(selected.size());
  in.rows = grid->GetNumberRows();
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return in;
  KRTLock hold(daemon.get());
  for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i)
    (daemon->GetUnitGroup(i)->IsRunning() ? in.anyRunning : in.anyStopped) = true;
  for (int row : selected) {
    const KRTUnitGroup* group = row >= 0 ? daemon->GetUnitGroup(size_t(row)) : nullptr;
    if (group) (group->IsRunning() ? in.anySelectedRunning : in.anySelectedStopped) = true;
  }
  return in;
}

void KRTRCDaemonConfigPanel::UpdateSummarizedStatistics() {
  const std::vector<int> selected = SelectedRowsAscending(grid);
  StatisticsSummer summer;
  std::optional<std::string> title;
  if (!selected.empty() && connection) {
    std::string name;
    bool summed = false;
    if (KRTRef<KRTDaemon> daemon = ShareDaemon(connection)) {
      KRTLock hold(daemon.get());
      for (int row : selected) {
        const KRTUnitGroup* group = row >= 0 ? daemon->GetUnitGroup(size_t(row)) : nullptr;
        if (group == nullptr) continue;
        summer.AddGroup(*group);
        name = group->GetName();
        summed = true;
      }
    }
    title = SummaryTitle(true, int(selected.size()), summed ? &name : nullptr);
  } else if (!selected.empty()) {
    title = SummaryTitle(false, int(selected.size()), nullptr);  // the Overview sums nothing then
  } else {
    std::vector<KRTRef<KRTRemoteConnection>> services;
    if (connection)
      services.push_back(KRTRef<KRTRemoteConnection>::Share(connection));
    else
      services = mainDialog->GetRemoteControl()->GetConnections();
    for (const KRTRef<KRTRemoteConnection>& service : services) {
      if (!connection && !IsLoggedIn(service.get())) continue;
      KRTRef<KRTDaemon> daemon = ShareDaemon(service.get());
      if (!daemon) continue;
      KRTLock hold(daemon.get());
      for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i) summer.AddGroup(*daemon->GetUnitGroup(i));
    }
    title = SummaryTitle(connection != nullptr, 0, nullptr);
  }
  ShowStatistics(summer.ValueTexts());
  if (title) {
    const wxString text = ToDisplayText(*title);
    if (statisticsTitle->GetLabelText() != text) statisticsTitle->SetLabelText(text);
  }
}

void KRTRCDaemonConfigPanel::ShowStatistics(const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size() && i < statisticsValues.size(); ++i) {
    if (shownStatistics[i] == values[i]) continue;
    statisticsValues[i]->SetLabelText(wxString::FromUTF8(values[i]));
    shownStatistics[i] = values[i];
  }
}
