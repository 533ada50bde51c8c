#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "common/FileChooser.h"
#include "prefs/InterfacePage.h"
#include "prefs/ServiceOkCheck.h"
#include "prefs/ServiceWorkingCopy.h"
#include "prefs/ShownListRows.h"
#include "prefs/UserPage.h"

class krtButton;
class krtCheckBox;
class krtChoice;
class krtListCtrl;
class krtModernButton;
class krtNotebook;
class krtPanel;
class krtStaticText;
class krtTextCtrl;
class wxBoxSizer;
class wxListCtrl;
class wxListEvent;
class KRTRemoteConnection;

// The modeless window in which a user edits one service's settings, users,
// interface aliases, address limits and statistics output. It works on a
// private working copy of them; only OK writes the copy into the service's
// model and sends it to the service. The page that opened it keeps it: the
// dialog tells the page when it closes (title bar or a successful OK), so
// that the page lets go of it. Cancel only hides it.
class KRTRCDaemonPreferencesDialog : public wxDialog {
 public:
  enum {
    kDialogId = 25000,
    kOkId = 25001,
    kGeneralPageId = 25100,
    kAnonymousLoginId = 25101,
    kAnnouncementsId = 25102,
    kUdpSourcePortId = 25103,
    kUdpDestinationPortId = 25104,
    kTcpPortId = 25105,
    kUserPageId = 25200,
    kUserNameId = 25201,
    kUserTypeId = 25202,
    kUserPrivateId = 25203,
    kUserPasswordId = 25204,
    kUserConfirmationId = 25205,
    kSaveUserId = 25206,
    kCancelUserId = 25207,
    kUserListId = 25220,
    kStatisticsPageId = 25300,
    kStatisticsStdoutId = 25301,
    kStatisticsFileCheckId = 25302,
    kStatisticsIntervalId = 25303,
    kStatisticsFileId = 25304,
    kAddressingPageId = 25400,
    kFirstLimitId = 25401,  // + LimitIndex, 25401 .. 25409
    kInterfacePageId = 25500,
    kInterfaceNameId = 25501,
    kInterfaceMacId = 25502,
    // The alias OK and Cancel buttons carry the numbers of the address and
    // alias fields; only the buttons raise button events.
    kInterfaceAddressesId = 25503,
    kInterfaceAliasId = 25504,
    kApplyAliasId = 25503,
    kCancelAliasId = 25504,
    kInterfaceListId = 25520,
  };

  // Builds the window over `owner` (the page that keeps it), loaded from the
  // connection's service model. The caller shows it.
  KRTRCDaemonPreferencesDialog(wxWindow* owner, KRTRemoteConnection* connection);
  ~KRTRCDaemonPreferencesDialog() override;

  // Run when the dialog closes for good, before it is destroyed.
  void SetOnClosed(std::function<void()> action) { onClosed = std::move(action); }

  void Init();
  // Holds the connection (null lets go) and loads the working copy from its
  // model; the former copies are dropped.
  void SetConnection(KRTRemoteConnection* value);
  // The service's settings changed and the edits are discarded: the copy is
  // loaded again and every page shows it, the lists refilled; the pages'
  // modes stay.
  void Reload();

  // Show the working copy in the pages.
  void UpdateGeneralPage();
  void UpdateUserPage(bool refill);
  void UpdateInterfacesPage(bool refill);
  void UpdateAddressingPage();
  void UpdateStatisticsPage();

  // The images of the two pages' image buttons; the null bitmap for any
  // other name.
  static wxBitmap GetBitmapResource(const wxString& name);

  // How the file buttons ask for a file: the toolkit's dialog unless a
  // stand-in is set.
  void SetFileChooser(FileChooser chooser) { chooseFile = std::move(chooser); }
  // The named actions behind the file buttons, once a file is chosen.
  void ExportUsersTo(const std::string& path);
  void ImportUsersFrom(const std::string& path);

  KRTRemoteConnection* GetConnection() const { return connection; }
  const ServiceWorkingCopy& GetWorkingCopy() const { return copy; }
  UserPageMode GetUserPageMode() const { return userPageMode; }
  InterfacePageMode GetInterfacePageMode() const { return interfacePageMode; }
  krtNotebook* GetNotebook() const { return notebook; }
  krtListCtrl* GetUserList() const { return userList; }
  krtListCtrl* GetInterfaceList() const { return interfaceList; }
  krtTextCtrl* GetLimitField(int limit) const { return limitFields[size_t(limit)]; }
  krtTextCtrl* GetInterfaceAddressesField() const { return interfaceAddressesField; }
  krtTextCtrl* GetAliasField() const { return aliasField; }
  krtButton* GetApplyAliasButton() const { return applyAliasButton; }
  krtButton* GetCancelAliasButton() const { return cancelAliasButton; }
  krtModernButton* GetAddUserButton() const { return addUserButton; }
  krtModernButton* GetEditUserButton() const { return editUserButton; }
  krtModernButton* GetDeleteUserButton() const { return deleteUserButton; }
  krtModernButton* GetImportUsersButton() const { return importUsersButton; }
  krtModernButton* GetExportUsersButton() const { return exportUsersButton; }
  krtModernButton* GetEditAliasButton() const { return editAliasButton; }

  // Handlers (public for the tests, which drive them like the toolkit).
  void OnClose(wxCloseEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnAnonymousLoginCheck(wxCommandEvent& event);
  void OnBroadcastInfoCheck(wxCommandEvent& event);
  void OnUdpSourcePortText(wxCommandEvent& event);
  void OnUdpDestPortText(wxCommandEvent& event);
  void OnTcpSourcePortText(wxCommandEvent& event);
  void OnLimitText(wxCommandEvent& event);
  void OnStatsStdoutCheck(wxCommandEvent& event);
  void OnStatsFileCheck(wxCommandEvent& event);
  void OnStatsIntervalText(wxCommandEvent& event);
  void OnStatsFileText(wxCommandEvent& event);
  void OnAddUser(wxMouseEvent& event);
  void OnEditUser(wxMouseEvent& event);
  void OnDeleteUser(wxMouseEvent& event);
  void OnImportUsers(wxMouseEvent& event);
  void OnExportUsers(wxMouseEvent& event);
  void OnSaveUser(wxCommandEvent& event);
  void OnCancelUser(wxCommandEvent& event);
  void OnUserSelected(wxListEvent& event);
  void OnEditAlias(wxMouseEvent& event);
  void OnInterfaceDoubleClick(wxMouseEvent& event);
  void OnApplyAlias(wxCommandEvent& event);
  void OnCancelAlias(wxCommandEvent& event);
  void OnInterfaceSelected(wxListEvent& event);

 private:
  // Layout.
  void CreateControls();
  void CreateGeneralPage();
  void CreateUserPage();
  void CreateInterfacesPage();
  void CreateAddressingPage();
  void CreateStatisticsPage();
  krtPanel* NewPage(int id, const wxString& title);
  void BindRunTimeHandlers();

  // Rules and reads.
  void ApplyAnnouncementRule();
  void ApplyStatisticsFileRule();
  ServicePortTexts ReadPortTexts() const;
  void CloseWindow();
  // After a modal step: the window is still there for its service. Its page
  // hides it when the service drops out (and destroys it later), so a hidden
  // window acts on nothing, and neither does one whose connection is no
  // longer logged in.
  bool ServesItsService() const;
  // How many users the service's settings message carries.
  size_t UserRoom() const;
  // Selects the noted row after a refill, or the first row when it is gone.
  void SelectAfterRefill(wxListCtrl* list, long noted);

  // The user page.
  long SelectedUserRow() const;
  void ShowUser(long row);
  void ShowUserEnables();
  UserForm ReadUserForm() const;

  // The interface page.
  long SelectedInterfaceRow() const;
  void ShowInterface(long row);
  void ShowInterfaceEnables();

  krtNotebook* notebook = nullptr;
  krtPanel* generalPage = nullptr;
  krtCheckBox* anonymousLoginBox = nullptr;
  krtCheckBox* announcementsBox = nullptr;
  krtStaticText* udpSourcePortLabel = nullptr;
  krtTextCtrl* udpSourcePortField = nullptr;
  krtStaticText* udpDestinationPortLabel = nullptr;
  krtTextCtrl* udpDestinationPortField = nullptr;
  krtStaticText* tcpPortLabel = nullptr;
  krtTextCtrl* tcpPortField = nullptr;

  krtPanel* userPage = nullptr;
  krtStaticText* userNameLabel = nullptr;
  krtTextCtrl* userNameField = nullptr;
  krtStaticText* userTypeLabel = nullptr;
  krtChoice* userTypeChoice = nullptr;
  krtCheckBox* userPrivateBox = nullptr;
  krtStaticText* passwordLabel = nullptr;
  krtTextCtrl* passwordField = nullptr;
  krtStaticText* confirmationLabel = nullptr;
  krtTextCtrl* confirmationField = nullptr;
  krtButton* saveUserButton = nullptr;
  krtButton* cancelUserButton = nullptr;
  krtListCtrl* userList = nullptr;
  krtModernButton* addUserButton = nullptr;
  krtModernButton* editUserButton = nullptr;
  krtModernButton* deleteUserButton = nullptr;
  krtModernButton* importUsersButton = nullptr;
  krtModernButton* exportUsersButton = nullptr;

  krtPanel* interfacePage = nullptr;
  krtStaticText* interfaceNameLabel = nullptr;
  krtTextCtrl* interfaceNameField = nullptr;
  krtStaticText* interfaceMacLabel = nullptr;
  krtTextCtrl* interfaceMacField = nullptr;
  krtStaticText* interfaceAddressesLabel = nullptr;
  krtTextCtrl* interfaceAddressesField = nullptr;
  krtStaticText* aliasLabel = nullptr;
  krtTextCtrl* aliasField = nullptr;
  krtButton* applyAliasButton = nullptr;
  krtButton* cancelAliasButton = nullptr;
  krtListCtrl* interfaceList = nullptr;
  krtModernButton* editAliasButton = nullptr;

  krtPanel* addressingPage = nullptr;
  std::vector<krtTextCtrl*> limitFields;

  krtPanel* statisticsPage = nullptr;
  krtCheckBox* statisticsStdoutBox = nullptr;
  krtCheckBox* statisticsFileBox = nullptr;
  krtStaticText* intervalLabel = nullptr;
  krtTextCtrl* intervalField = nullptr;
  krtStaticText* fileLabel = nullptr;
  krtTextCtrl* fileField = nullptr;

  krtButton* cancelButton = nullptr;
  krtButton* okButton = nullptr;

  KRTRemoteConnection* connection = nullptr;  // one reference
  std::function<void()> onClosed;
  FileChooser chooseFile = ChooseWithFileDialog;
  ServiceWorkingCopy copy;
  UserPageMode userPageMode = UserPageMode::View;
  InterfacePageMode interfacePageMode = InterfacePageMode::View;
  // What the lists show, so that a refill touches only changed cells.
  ShownListRows shownUsers;
  ShownListRows shownInterfaces;
  // Set while a refill selects a row: the refill shows that row itself.
  bool refilling = false;

  wxDECLARE_CLASS(KRTRCDaemonPreferencesDialog);
  wxDECLARE_EVENT_TABLE();
};
