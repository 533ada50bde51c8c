// The User Database page's export and import of a user database file
// (*.krtu).
#include <cerrno>

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/krtWx.h>

#include "common/FileChooser.h"
#include "common/FileMessages.h"
#include "common/FileWildcard.h"
#include "common/MessageBoxes.h"
#include "common/ServiceWindows.h"
#include "link/ConfigurationRoom.h"
#include "link/ConnectionAccess.h"
#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "prefs/ServiceWorkingCopy.h"
#include "prefs/UserDatabaseFile.h"
#include "prefs/pages/ServiceUsersPage.h"

namespace {

FileChoice UserFileChoice(const char* message, long style) {
  FileChoice choice;
  choice.message = wxGetTranslation(message);
  choice.folder = GetAppFolder(kFolderControllerData);
  choice.name = "users";
  choice.wildcard = FileDialogWildcard("KRT user database (*.krtu)", {"krtu"});
  choice.style = style;
  return choice;
}

wxString Shown(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

size_t ServiceUsersPage::UserRoom() const {
  KRTRemoteConnection* connection = host.Connection();
  KRTRef<KRTDaemon> model = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  return model ? ConfigurationUserRoom(*model) : SIZE_MAX;
}

void ServiceUsersPage::OnExportUsers(wxMouseEvent& event) {
  event.Skip();
  // No question about a file for a service that went while the chooser was
  // up.
  const FileChooser whileServing = [this](wxWindow* parent, const FileChoice& choice) {
    const std::optional<std::string> chosen = host.ChooseFile()(parent, choice);
    return host.ServesItsService() ? chosen : std::nullopt;
  };
  const std::optional<std::string> path = ChooseFileToSave(
      host.Window(), UserFileChoice("Export user database", wxFD_SAVE | wxFD_OVERWRITE_PROMPT), "krtu", whileServing);
  if (path && host.ServesItsService()) ExportUsersTo(*path);
}

// The service's users as last received or applied, not the page's list.
void ServiceUsersPage::ExportUsersTo(const std::string& path) {
  KRTRemoteConnection* connection = host.Connection();
  KRTRef<KRTDaemon> model = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!model) return;
  const std::vector<uint8_t> records = GatherUserRecords(*model);
  if (WriteUserDatabase(path, records)) return;
  ShowErrorBox(host.Window(), Shown(WriteFailedText(path, errno)), "Error");
}

void ServiceUsersPage::OnImportUsers(wxMouseEvent& event) {
  event.Skip();
  const std::optional<std::string> chosen =
      host.ChooseFile()(host.Window(), UserFileChoice("Import user database", wxFD_OPEN | wxFD_FILE_MUST_EXIST));
  if (chosen && host.ServesItsService()) ImportUsersFrom(*chosen);
}

// The file is read and checked before the question: a file that cannot be
// read, or holds no user, is told without asking, and the list stays. Only
// a Yes replaces the list.
void ServiceUsersPage::ImportUsersFrom(const std::string& path) {
  std::vector<uint8_t> bytes;
  const FileReadResult read = ReadUserDatabase(path, bytes);
  if (read.status != FileReadStatus::kRead) {
    Show(true);
    return ShowErrorBox(host.Window(), Shown(UserFileUnreadText(path, read)), "Error");
  }
  std::string loginName;
  KRTRemoteConnection* connection = host.Connection();
  const bool withLogin = connection && GetLoginName(connection, &loginName);
  const std::string* login = withLogin ? &loginName : nullptr;
  const UserImport found = ImportUserRecords(bytes, login, Copy().users, UserRoom());
  if (found.read == 0) {
    Show(true);
    return ShowErrorBox(host.Window(), Shown(NothingImportedText(path, found)), "Error");
  }
  const bool yes = AskWarning(host.Window(), Shown(ImportQuestion(login)), "Attention");
  if (!host.ServesItsService()) return ShowServiceGoneBox(GoneWhile::kQuestion, host.Connection());
  if (!yes) return Show(true);
  // Read against the list as it is now: a reload may have come with the
  // question.
  const size_t room = UserRoom();
  UserImport imported = ImportUserRecords(bytes, login, Copy().users, room);
  Copy().users = std::move(imported.users);
  Show(true);
  const std::string notes = ImportNotesText(imported, room);
  if (!notes.empty()) ShowWarningBox(host.Window(), Shown(notes));
}
