// The page's files: the unit-group configuration (save and open, legacy
// files included) and the statistics report.
#include <wx/filedlg.h>
#include <wx/intl.h>

#include <wx/krtWx.h>

#include "common/FileChooser.h"
#include "common/FileWildcard.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/OffGuiThread.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupCommands.h"
#include "panel/GroupConfigFile.h"
#include "panel/GroupFileActions.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/LegacyGroupReader.h"
#include "panel/PageActions.h"
#include "panel/StatisticsReport.h"
#include "panel/SummarizedStatistics.h"
#include "panel/UnsentCommandText.h"

namespace {

FileChoice PageFileChoice(const char* title, const std::string& folder, const char* name, const std::string& wildcard,
                          long style) {
  FileChoice choice;
  choice.message = wxGetTranslation(title);
  choice.folder = folder;
  choice.name = name;
  choice.wildcard = wildcard;
  choice.style = style;
  return choice;
}

// The toolkit's chooser, which gives no path for a page that went while it
// was up: no question is asked about a file for it.
// The page's handler scope keeps the page, and with it its flag, while the
// chooser is up.
FileChooser UnlessRetired(const bool& retired) {
  return [&retired](wxWindow* parent, const FileChoice& choice) {
    const std::optional<std::string> chosen = ChooseWithFileDialog(parent, choice);
    return retired ? std::nullopt : chosen;
  };
}

void Report(wxWindow* asking, const FileOutcome& outcome) {
  if (!outcome.ok) ShowErrorBox(asking, ToDisplayText(outcome.message));
}

}  // namespace

void KRTRCDaemonConfigPanel::SaveConfiguration() {
  HandlerScope scope(this);
  if (!connection) return;
  const FileChoice choice = PageFileChoice(
      "Save current unit group configuration", host->GetRemoteControl()->GetDefaultConfigurationLocation(), "config",
      FileDialogWildcard("KRT configuration file (*.krt)", {"krt"}), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  std::optional<std::string> path = ChooseFileToSave(this, choice, "krt", UnlessRetired(retired));
  if (!path || retired) return;
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return;
  std::vector<KRTRef<KRTUnitGroup>> groups = ShareUnitGroups(*daemon);
  const uint32_t maxUnits = UnitCountLimit(*daemon);
  const FileOutcome saved = RunOffGuiThread([&] { return SaveGroupConfiguration(*path, groups, maxUnits); });
  if (!retired) Report(this, saved);
}

void KRTRCDaemonConfigPanel::OpenConfiguration() {
  HandlerScope scope(this);
  // A role that may not change groups gets no file dialog either.
  KRTRef<KRTDaemon> daemon = ChangeableDaemon(connection);
  if (!daemon) return;
  std::optional<std::string> path = ChooseWithFileDialog(
      this,
      PageFileChoice(
          "Open saved unit group configuration", host->GetRemoteControl()->GetDefaultConfigurationLocation(), "config",
          FileDialogWildcard("KRT configuration file (*.krt;*.ntp;*.ptpu;*.ptpm)", {"krt", "ntp", "ptpu", "ptpm"}),
          wxFD_OPEN | wxFD_FILE_MUST_EXIST));
  if (!path || retired || !CheckUsableInterfaces(this, connection, *daemon) || retired) return;
  // The file is read whole and decoded before anything changes, off the
  // GUI thread: a large one takes a while.
  LegacyGroupContext context;
  context.daemon = daemon.get();
  context.owner = LoginOwner(connection);
  context.maxUnits = UnitCountLimit(*daemon);
  LoadedGroups loaded = RunOffGuiThread([&] { return LoadGroupConfiguration(*path, context); });
  if (retired) return;
  if (!loaded.outcome.ok) return Report(this, loaded.outcome);
  // Groups of a file still on their way in are replaced as well.
  if ((daemon->GetUnitGroupCount() > 0 || openedGroups.IsWaiting()) &&
      (!AskWarning(this,
                   "The current simulation(s) will be stopped\nand the simulation group(s) will be deleted.\n\n"
                   "Do you want to continue?") ||
       retired))
    return;
  const GroupCommands removed = RemoveAllGroupsStopped(*daemon);
  const std::vector<KRTUnitGroup*> old = CommandGroups(removed);
  CloseStatusWindows(this, &old);
  QueueGroupCommands(*connection, removed);
  // In place once the service has answered the deletes (at once when there
  // were none), as the ticks find.
  openedGroups.Wait(std::move(loaded.groups), removed);
  PlaceOpenedGroups(*daemon);
}

void KRTRCDaemonConfigPanel::PlaceOpenedGroups(KRTDaemon& daemon) {
  if (openedGroups.IsWaiting()) QueueGroupCommands(*connection, openedGroups.TakeWhenDeletesAnswered(daemon));
}

void KRTRCDaemonConfigPanel::TellOpenedGroupsNotSent(bool userLoggedOut) {
  if (!openedGroups.IsWaiting() || host == nullptr) return;
  // The deletes' answers may all have come after the last tick looked.
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  const OpenedGroupsEnd end{daemon && openedGroups.DeletesAnswered(*daemon), userLoggedOut};
  const wxString text = ToDisplayText(OpenedGroupsNotSentText(openedGroups.Count(), GetAddressText(connection), end));
  openedGroups = ReplacingGroups();
  // Over the main window, which stays when the page goes.
  wxWindow* main = wxGetTopLevelParent(host->GetNotebook());
  host->RunModal(main, [main, text] {
    ServiceScope notice(nullptr);
    ShowErrorBox(main, text, "Error");
  });
}

void KRTRCDaemonConfigPanel::SaveStatistics() {
  HandlerScope scope(this);
  const FileChoice choice =
      PageFileChoice("Save current statistics", host->GetRemoteControl()->GetDefaultStatisticsLocation(), "stats",
                     FileDialogWildcard("Standard Text File (*.txt)", {"txt"}), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  std::optional<std::string> path = ChooseFileToSave(this, choice, "txt", UnlessRetired(retired));
  if (!path || retired) return;
  StatisticsSummer summer;
  for (const KRTRef<KRTUnitGroup>& group : GroupsToSum(*this)) summer.AddGroup(*group);
  Report(this, SaveTextFile(*path, FormatStatisticsReport(summer)));
}
