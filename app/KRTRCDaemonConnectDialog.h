#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "app/ConnectFailureText.h"
#include "app/LoginPlan.h"
#include "model/KRTRef.h"

class krtButton;
class krtCheckBox;
class krtChoice;
class krtPanel;
class krtStaticText;
class krtTextCtrl;
class wxBoxSizer;
class KRTDaemon;
class KRTRemoteConnection;
class KRTRemoteUser;

// Logs in to one service: anonymously, or as a user of its user database,
// at the destination port the user gives. Ends with wxID_OK only after a
// successful login; every failure is shown and the dialog stays open.
class KRTRCDaemonConnectDialog : public wxDialog {
 public:
  enum {
    kDialogId = 24000,
    kOkId = 24001,
    kPanelId = 24100,
    kAnonymousId = 24101,
    kPortId = 24102,
    kTypeId = 24103,
    kNameChoiceId = 24104,
    kPrivateNameId = 24105,
    kPublicNameId = 24106,
    kPasswordId = 24107,
  };
  // Type choice entries.
  enum { kPrivate = 0, kPublic = 1 };
  // Size of the name and password fields of a user record.
  static const size_t kRecordTextBytes = 16;

  KRTRCDaemonConnectDialog(wxWindow* parent, KRTRemoteConnection* connection, uint16_t sourcePort);
  ~KRTRCDaemonConnectDialog() override;

 private:
  void CreateControls();
  void AddFormLines(wxBoxSizer* column);

  void OnAnonymousLogin(wxCommandEvent& event);
  void OnUserType(wxCommandEvent& event);
  void OnUserChanged(wxCommandEvent& event);
  void OnPortKeyUp(wxKeyEvent& event);
  void OnRecordTextChanged(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  // What the anonymous box and the type choice show and enable, when they
  // change and once at the start.
  void EnableUserInputs();
  void ShowNameInput();

  // The login paths; each ends the dialog on success. False when the event
  // is not to be passed on.
  bool LoginAnonymously(uint16_t port);
  // Why the last login made no connection, as far as this computer knows.
  ConnectFailureCause FailureCause() const;
  bool LoginWithUser(uint16_t port);
  LoginForm ReadLoginForm() const;
  // Sets the user (none for anonymous) and runs the connect operation.
  bool LogIn(KRTRemoteUser* user, uint16_t port);
  std::string FieldText(krtTextCtrl* field) const;
  bool IsPrivateChosen() const;

  krtPanel* panel = nullptr;
  wxBoxSizer* panelSizer = nullptr;
  krtCheckBox* anonymousBox = nullptr;
  wxBoxSizer* portRow = nullptr;
  krtStaticText* portLabel = nullptr;
  krtTextCtrl* portField = nullptr;
  krtStaticText* typeLabel = nullptr;
  krtChoice* typeChoice = nullptr;
  krtStaticText* nameLabel = nullptr;
  krtChoice* nameChoice = nullptr;
  krtTextCtrl* privateNameField = nullptr;
  krtTextCtrl* publicNameField = nullptr;
  krtStaticText* passwordLabel = nullptr;
  krtTextCtrl* passwordField = nullptr;
  krtButton* cancelButton = nullptr;
  krtButton* okButton = nullptr;
  // The names listed in nameChoice, as the service model holds them.
  std::vector<std::string> publicNames;
  KRTRemoteConnection* connection = nullptr;
  uint16_t sourcePort = 0;
  bool enteredByHand = false;

  wxDECLARE_CLASS(KRTRCDaemonConnectDialog);
  wxDECLARE_EVENT_TABLE();
};
