#pragma once
#include <wx/dialog.h>

class krtButton;
class KRTRemoteControl;

// The controller's own settings (ports, folders, saving of open connections).
class KRTRCRemoteControlPreferencesDialog : public wxDialog {
 public:
  KRTRCRemoteControlPreferencesDialog() = default;

  void SetRemoteControl(KRTRemoteControl* value) { remoteControl = value; }
  KRTRemoteControl* GetRemoteControl() const { return remoteControl; }
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
              long style, const wxString& name = "dialog");
  void CreateControls();

 private:
  KRTRemoteControl* remoteControl = nullptr;
  krtButton* cancelButton = nullptr;
  krtButton* okButton = nullptr;
};
