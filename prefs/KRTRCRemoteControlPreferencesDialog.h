#pragma once
#include <wx/dialog.h>

#include "prefs/ControllerPreferences.h"

class krtButton;
class krtCheckBox;
class krtTextCtrl;
class KRTRemoteControl;

// The controller's own settings: saving of open connections, the UDP
// listening port, the TCP source port and the default folders of the
// configuration and statistics files. Modal. The controls write into the
// dialog's working values; OK checks them, writes them into the remote
// control (in force at once) and saves the settings file.
//
// Made in steps: default construction, SetRemoteControl, Create,
// CreateControls. Run modally, OK, Cancel and the close box end the modal
// loop and the caller destroys the dialog; shown modeless, OK and the close
// box destroy it.
class KRTRCRemoteControlPreferencesDialog : public wxDialog {
 public:
  enum {
    kDialogId = 26000,
    kOkId = 26001,
    kPageId = 26100,
    kSaveRestoreId = 26101,
    kUdpListenPortId = 26103,
    kTcpSourcePortId = 26104,
    kConfigLocationId = 26105,
    kChooseConfigFolderId = 26106,
    kStatsLocationId = 26107,
    kChooseStatisticsFolderId = 26108,
  };

  KRTRCRemoteControlPreferencesDialog() = default;
  ~KRTRCRemoteControlPreferencesDialog() override;

  // Lets go of the remote control held before; holds the given one (null:
  // none) and takes its five settings as the working values.
  void SetRemoteControl(KRTRemoteControl* value);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
              long style, const wxString& name = "dialog");
  void CreateControls();
  // Shows the working values in the controls.
  void UpdateControls();

  // Handlers (public for the tests, which drive them like the toolkit).
  void OnSaveRestoreConnectionsCheck(wxCommandEvent& event);
  void OnUdpListenPortText(wxCommandEvent& event);
  void OnTcpSourcePortText(wxCommandEvent& event);
  void OnConfigLocationText(wxCommandEvent& event);
  void OnStatsLocationText(wxCommandEvent& event);
  void OnChooseConfigFolder(wxCommandEvent& event);
  void OnChooseStatisticsFolder(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

 private:
  ControllerForm ReadForm() const;
  // Ends the modal loop with `code`, or, when not modal, keeps the code and
  // schedules the destruction.
  void Finish(int code);

  KRTRemoteControl* remoteControl = nullptr;  // one reference
  ControllerSettings values;
  krtCheckBox* saveRestoreBox = nullptr;
  krtTextCtrl* udpPortField = nullptr;
  krtTextCtrl* tcpPortField = nullptr;
  krtTextCtrl* configFolderField = nullptr;
  krtTextCtrl* statisticsFolderField = nullptr;
  krtButton* cancelButton = nullptr;
  krtButton* okButton = nullptr;

  wxDECLARE_CLASS(KRTRCRemoteControlPreferencesDialog);
  wxDECLARE_EVENT_TABLE();
};
