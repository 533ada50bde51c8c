/*
 * Builds a modal hint dialog naming a service whose version is too old to control, and explains
 * how to update it. The title row has a stop icon on each side, and the body holds text lines, two
 * hyperlinks and a reserved note line, all inside a white panel. The constructor creates the
 * window, makes OK the escape id, builds the controls and only then fits the result to the screen.
 * Links open from mouse press and release handlers, through the injected opener or else the
 * desktop. On failure, OpenLink writes a note into the reserved line.
 */
#include "app/KRTRCVersionHintDialog.h"

#include <wx/hyperlink.h>
#include <wx/krtWx.h>
#include <wx/sizer.h>

#include "app/VersionHintLinks.h"
#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/ScreenFit.h"

const char* const KRTRCVersionHintDialog::kDownloadUrl = "https://downloads.example.com/krt/";
const char* const KRTRCVersionHintDialog::kSupportAddress = "support@example.com";

// Lets wxWidgets create the dialog by class name through the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(KRTRCVersionHintDialog, wxDialog);

// Only the OK button is routed here; the link handlers are bound per control in CreateControls.
wxBEGIN_EVENT_TABLE(KRTRCVersionHintDialog, wxDialog)
  EVT_BUTTON(KRTRCVersionHintDialog::kOkId, KRTRCVersionHintDialog::OnOk)
wxEND_EVENT_TABLE()

namespace {

const char kStopIcon[] = "krtlib/graphics/64/stop.xpm";

// Hands the address to OpenLinkOnDesktop as UTF-8 and passes back its success.
bool OpenOnDesktop(const wxString& url) { return OpenLinkOnDesktop(url.utf8_string()); }

}  // namespace

KRTRCVersionHintDialog::KRTRCVersionHintDialog(wxWindow* parent, const wxString& serviceText)
    : serviceText(serviceText) {
  // Keeps command events raised inside the dialog from travelling up to the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  Create(parent, kDialogId, _("Outdated"), wxDefaultPosition, wxSize(400, 300),
         wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, "dialog");
  // Escape and the close box produce the kOkId command, so they end the dialog through OnOk.
  SetEscapeId(kOkId);
  CreateControls();
  // Run after the controls exist, so the fit uses their real sizes, including the title set at the
  // end of CreateControls.
  FitToScreen(this);
}

wxBitmap KRTRCVersionHintDialog::GetBitmapResource(const wxString& name) {
  return ListedImage(name, {kStopIcon});
}

void KRTRCVersionHintDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(9));
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* panelRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(panelRow, 1, wxGROW, 0);
  auto* panel = new krtPanel(this, wxID_STATIC, wxDefaultPosition, wxSize(580, -1), wxBORDER_NONE | wxTAB_TRAVERSAL,
                             "panel");
  panel->SetForegroundColour(LookFrameBlue());
  panel->SetBackgroundColour(LookPageWhite());
  panelRow->Add(panel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(panelSizer);

  auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
  panelSizer->Add(titleRow, 0, wxGROW | wxALL, 5);
  // Adds one 64x64 stop icon with a 10-pixel gap on the given side plus top and bottom; it is
  // called once for each side of the title.
  auto addStopIcon = [&](int side) {
    titleRow->Add(new krtStaticBitmap(panel, wxID_STATIC, GetBitmapResource(kStopIcon), wxDefaultPosition,
                                      wxSize(64, 64), 0, "staticBitmap"),
                  0, wxALIGN_CENTER_VERTICAL | side | wxTOP | wxBOTTOM, 10);
  };
  addStopIcon(wxLEFT);
  // Stretch spacers on both sides of the title keep it centred between the two icons as the dialog
  // widens.
  titleRow->Add(0, 0, 1, wxALIGN_CENTER_VERTICAL, 5);
  titleText = new krtStaticText(panel, wxID_STATIC, _("KRT service version at localhost is outdated."),
                                wxDefaultPosition, wxDefaultSize, 0, "staticText");
  titleText->SetFont(LookBoldFont(10));
  titleRow->Add(titleText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  titleRow->Add(0, 0, 1, wxALIGN_CENTER_VERTICAL, 5);
  addStopIcon(wxRIGHT);

  auto* body = new wxBoxSizer(wxVERTICAL);
  panelSizer->Add(body, 1, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  // The three flag sets differ only in borders: allSides starts a paragraph, noTop continues the
  // line above without a gap, and sides places a link with no top or bottom gap.
  const int allSides = wxALIGN_CENTER_HORIZONTAL | wxALL;
  const int noTop = wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM;
  const int sides = wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT;
  auto addText = [&](const wxString& text, wxFontStyle style, wxFontWeight weight, int flags) {
    auto* line = new krtStaticText(panel, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    line->SetFont(LookFont(9, style, weight));
    body->Add(line, 0, flags, 5);
  };
  // Every link gets the same three handlers, so both links follow the click-only rule in
  // OnLinkReleased.
  auto addLink = [&](const wxString& label, const wxString& url) {
    auto* link = new wxHyperlinkCtrl(panel, wxID_STATIC, label, url, wxDefaultPosition, wxDefaultSize,
                                     wxHL_DEFAULT_STYLE, "hyperlink");
    link->Bind(wxEVT_HYPERLINK, &KRTRCVersionHintDialog::OnLinkActivated, this);
    link->Bind(wxEVT_LEFT_DOWN, &KRTRCVersionHintDialog::OnLinkPressed, this);
    link->Bind(wxEVT_LEFT_UP, &KRTRCVersionHintDialog::OnLinkReleased, this);
    body->Add(link, 0, sides, 5);
  };
  const wxFontStyle normal = wxFONTSTYLE_NORMAL, italic = wxFONTSTYLE_ITALIC;
  const wxFontWeight plain = wxFONTWEIGHT_NORMAL, bold = wxFONTWEIGHT_BOLD;
  addText(_("KRT service version 2.1.2 and its predecessors should not be controlled"), normal, plain, allSides);
  addText(_("from remote control versions 2.2.0 and newer."), normal, plain, noTop);
  // A 5x10 empty spacer separates paragraphs.
  body->Add(5, 10, 0, allSides, 5);
  addText(_("The latest version of KRTv2 can be downloaded, here:"), normal, bold, allSides);
  addLink(kDownloadUrl, kDownloadUrl);
  body->Add(5, 10, 0, allSides, 5);
  addText(_("To install the new version, follow these steps:"), normal, bold, allSides);
  addText(_("1. If running, stop the KRT service with command \"krt stop\"."), italic, plain, allSides);
  addText(_("2. Download and extract the update archive on the target system."), italic, plain, noTop);
  addText(_("3. Run the extracted install script via command line."), italic, plain, noTop);
  addText(_("4. Start the updated KRT service with command \"krt start\"."), italic, plain, noTop);
  body->Add(5, 10, 0, allSides, 5);
  addText(_("After the successful update, you will be able to connect to KRT, again."), normal, plain, allSides);
  addText(_("If you experience any problems, please contact us at"), normal, plain, noTop);
  // The mailto prefix sends the address to a mail program, while the label shows the bare address.
  addLink(kSupportAddress, wxString("mailto:") + kSupportAddress);
  // Empty until a link cannot be opened; its line is kept from the start so
  // that the words fit without the box changing its size.
  linkNote = new krtStaticText(panel, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  linkNote->SetFont(LookFont(9));
  linkNote->SetMinSize(wxSize(-1, 20));
  body->Add(linkNote, 0, allSides, 5);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttonRow, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
  okButton = new krtButton(this, kOkId, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  buttonRow->Add(okButton, 0, wxALIGN_CENTER_VERTICAL, 5);

  // Replaces the placeholder title with the service's address text before the dialog is fitted.
  titleText->SetLabelText(wxString::Format("KRT service version at %s is outdated.", serviceText));
}

void KRTRCVersionHintDialog::OnOk(wxCommandEvent& event) {
  // ShowModal then returns wxID_OK; Skip lets default handling of the button event go on.
  EndModal(wxID_OK);
  event.Skip();
}

// Whatever activated the link (a key or a click): handled, so that the
// toolkit opens nothing itself. A click opens it from its release.
void KRTRCVersionHintDialog::OnLinkActivated(wxHyperlinkEvent&) {}

void KRTRCVersionHintDialog::OnLinkPressed(wxMouseEvent& event) {
  // Remembers which link the button went down on; Skip keeps the control's default press handling.
  pressedLink = static_cast<wxWindow*>(event.GetEventObject());
  event.Skip();
}

// A click: pressed and released on the same link.
void KRTRCVersionHintDialog::OnLinkReleased(wxMouseEvent& event) {
  auto* link = static_cast<wxHyperlinkCtrl*>(event.GetEventObject());
  // The release position is in the link's own coordinates, so it is tested against its client
  // rectangle at the origin. For example, a release at (-3, 5) lies left of the link and opens
  // nothing.
  const bool clicked = pressedLink == link && wxRect(link->GetClientSize()).Contains(event.GetPosition());
  // Cleared on every release, so a later release without a fresh press on a link never counts as a
  // click.
  pressedLink = nullptr;
  if (clicked) OpenLink(*link);
  event.Skip();
}

void KRTRCVersionHintDialog::OpenLink(const wxHyperlinkCtrl& link) {
  const wxString url = link.GetURL();
  // An injected opener takes the place of the desktop. Success leaves the note as it is.
  if (linkOpener ? linkOpener(url) : OpenOnDesktop(url)) return;
  const wxString note = wxString::FromUTF8(LinkNotOpenedNote(url.utf8_string()));
  // The same note already shown needs no new layout.
  if (linkNote->GetLabelText() == note) return;
  linkNote->SetLabelText(note);
  // Re-lays out the body so the note gets its width; its 20-pixel height was reserved at creation.
  linkNote->GetContainingSizer()->Layout();
}
