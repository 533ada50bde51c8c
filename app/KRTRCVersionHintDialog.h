#pragma once
#include <wx/dialog.h>

class krtButton;
class krtStaticText;

// The "Outdated" hint: names a service whose version this controller cannot
// control and tells how to update it. Changes nothing and sends nothing.
class KRTRCVersionHintDialog : public wxDialog {
 public:
  static const int kDialogId = 28000;
  static const int kOkId = 28099;
  static const char* const kDownloadUrl;
  static const char* const kSupportAddress;

  KRTRCVersionHintDialog() = default;
  // `serviceText` is the service's address text ("localhost" for loopback).
  KRTRCVersionHintDialog(wxWindow* parent, const wxString& serviceText);

  static wxBitmap GetBitmapResource(const wxString& name);
  krtStaticText* GetTitleText() const { return titleText; }

 private:
  void CreateControls();
  void OnOk(wxCommandEvent& event);

  krtStaticText* titleText = nullptr;
  krtButton* okButton = nullptr;
  wxString serviceText;

  wxDECLARE_DYNAMIC_CLASS(KRTRCVersionHintDialog);
  wxDECLARE_EVENT_TABLE();
};
