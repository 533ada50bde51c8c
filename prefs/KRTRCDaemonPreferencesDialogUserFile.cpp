// Export and import of the user database file (*.krtu).
#include <cerrno>
#include <cstring>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/krtWx.h>

#include "common/MessageBoxes.h"
#include "link/ConnectionAccess.h"
#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/UserDatabaseFile.h"

namespace {

// File-dialog filter in "description|pattern" form; only *.krtu files are listed.
const char kFilter[] = "KRT user database (*.krtu)|*.krtu";

// Runs a modal file dialog that starts in the controller-data folder with "users" as the proposed
// name, and returns an empty string when cancelled, which both callers take as "do nothing".
wxString ChooseUserFile(wxWindow* parent, const char* message, long style) {
  wxFileDialog dialog(parent, wxGetTranslation(message), wxString::FromUTF8(GetAppFolder(kFolderControllerData)),
                      "users", kFilter, style);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  // Folder and name rather than GetPath: GTK's dialog fills the path only
  // once its chooser has been shown.
  return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}

}  // namespace

void KRTRCDaemonPreferencesDialog::OnExportUsers(wxMouseEvent& event) {
  event.Skip();
  // The overwrite prompt lets the dialog itself confirm replacing an existing file.
  const wxString path = ChooseUserFile(this, "Export user database", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (!path.empty()) ExportUsersTo(path);
}

// The service's users as last received or applied, not the page's list.
void KRTRCDaemonPreferencesDialog::ExportUsersTo(const wxString& path) {
  // Without a connection there is no model, and the export ends silently with no file and no
  // message.
  KRTRef<KRTDaemon> model = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!model) return;
  const std::vector<uint8_t> records = GatherUserRecords(*model);
  if (WriteUserDatabase(std::string(path.fn_str()), records)) return;
  // The reason shown is errno's text, read right after the failed write.
  const wxString reason = wxString::FromUTF8(std::strerror(errno));
  ShowErrorBox(this, wxString::Format("Could not write\n'%s':\n%s", path, reason), "Error");
}

void KRTRCDaemonPreferencesDialog::OnImportUsers(wxMouseEvent& event) {
  event.Skip();
  const wxString path = ChooseUserFile(this, "Import user database", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (!path.empty()) ImportUsersFrom(path);
}

void KRTRCDaemonPreferencesDialog::ImportUsersFrom(const wxString& path) {
  std::string loginName;
  // The login name is passed only when connected and known; otherwise null goes to both
  // ImportQuestion and ImportUserRecords.
  const bool withLogin = connection && GetLoginName(connection, &loginName);
  const std::string* login = withLogin ? &loginName : nullptr;
  size_t skipped = 0;
  if (AskWarning(this, wxString::FromUTF8(ImportQuestion(login)), "Attention")) {
    std::vector<uint8_t> bytes;
    // Records go into the working copy's users, not the service; an unreadable file leaves skipped
    // at 0, so no warning follows.
    if (ReadUserDatabase(std::string(path.fn_str()), bytes)) skipped = ImportUserRecords(bytes, login, copy.users);
  }
  // Refilled even when the question was declined or nothing was read.
  UpdateUserPage(true);
  if (skipped > 0) ShowWarningBox(this, wxString::FromUTF8(SkippedUsersText(skipped)));
}
