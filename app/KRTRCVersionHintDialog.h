#pragma once
#include <wx/dialog.h>

#include <functional>

class krtButton;
class krtStaticText;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxMouseEvent;

// The "Outdated" hint: names a service whose version this controller cannot
// control and tells how to update it. Changes nothing and sends nothing.
// Escape and the close box end it as OK does. Its links open only from a
// click, never from a key on a focused link: a Return meant to close the box
// started a browser.
class KRTRCVersionHintDialog : public wxDialog {
 public:
  static const int kDialogId = 28000;
  static const int kOkId = 28099;
  static const char* const kDownloadUrl;
  static const char* const kSupportAddress;

  // Hands an address to the desktop; false where nothing could be started.
  using LinkOpener = std::function<bool(const wxString& url)>;

  KRTRCVersionHintDialog() = default;
  // `serviceText` is the service's address text ("localhost" for loopback).
  KRTRCVersionHintDialog(wxWindow* parent, const wxString& serviceText);

  static wxBitmap GetBitmapResource(const wxString& name);

 private:
  // Its tests read the title and the note and stand in for the desktop.
  friend class VersionHintTestAccess;

  void CreateControls();
  void OnOk(wxCommandEvent& event);
  void OnLinkActivated(wxHyperlinkEvent& event);
  void OnLinkPressed(wxMouseEvent& event);
  void OnLinkReleased(wxMouseEvent& event);
  void OpenLink(const wxHyperlinkCtrl& link);

  krtStaticText* titleText = nullptr;
  krtStaticText* linkNote = nullptr;
  krtButton* okButton = nullptr;
  wxString serviceText;
  // By default the desktop's browser or mail program.
  LinkOpener linkOpener;
  // The link the left button went down on: a click ends on the same link.
  wxWindow* pressedLink = nullptr;

  wxDECLARE_DYNAMIC_CLASS(KRTRCVersionHintDialog);
  wxDECLARE_EVENT_TABLE();
};
