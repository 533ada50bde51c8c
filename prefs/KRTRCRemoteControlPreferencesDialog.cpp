/*
 * Builds and runs the controller's own preferences: one notebook page with a check box, two port
 * fields, two folder fields with browse buttons, and Cancel and OK below. The working values live
 * in `values`, which SetRemoteControl fills from the remote control. UpdateControls copies them
 * into the controls, and each control's change handler writes its value back. On OK, ReadForm
 * gathers the form, reading the port texts from their fields again. CheckControllerPreferences may
 * refuse the form; otherwise ApplyControllerPreferences writes it into the held remote control.
 * Finish then ends the dialog, either by leaving the modal loop or by destroying a modeless one.
 */
#include "prefs/KRTRCRemoteControlPreferencesDialog.h"

#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/krtWx.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "common/FieldFilter.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/PortText.h"
#include "common/ScreenFit.h"
#include "link/KRTRemoteControl.h"
#include "common/DialogShell.h"

wxIMPLEMENT_CLASS(KRTRCRemoteControlPreferencesDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(KRTRCRemoteControlPreferencesDialog, wxDialog)
  EVT_CLOSE(KRTRCRemoteControlPreferencesDialog::OnClose)
  EVT_CHECKBOX(KRTRCRemoteControlPreferencesDialog::kSaveRestoreId,
               KRTRCRemoteControlPreferencesDialog::OnSaveRestoreConnectionsCheck)
  EVT_TEXT(KRTRCRemoteControlPreferencesDialog::kUdpListenPortId,
           KRTRCRemoteControlPreferencesDialog::OnUdpListenPortText)
  EVT_TEXT(KRTRCRemoteControlPreferencesDialog::kTcpSourcePortId,
           KRTRCRemoteControlPreferencesDialog::OnTcpSourcePortText)
  EVT_TEXT(KRTRCRemoteControlPreferencesDialog::kConfigLocationId,
           KRTRCRemoteControlPreferencesDialog::OnConfigLocationText)
  EVT_TEXT(KRTRCRemoteControlPreferencesDialog::kStatsLocationId,
           KRTRCRemoteControlPreferencesDialog::OnStatsLocationText)
  EVT_BUTTON(KRTRCRemoteControlPreferencesDialog::kChooseConfigFolderId,
             KRTRCRemoteControlPreferencesDialog::OnChooseConfigFolder)
  EVT_BUTTON(KRTRCRemoteControlPreferencesDialog::kChooseStatisticsFolderId,
             KRTRCRemoteControlPreferencesDialog::OnChooseStatisticsFolder)
  EVT_BUTTON(KRTRCRemoteControlPreferencesDialog::kOkId, KRTRCRemoteControlPreferencesDialog::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The field's text as UTF-8 bytes.
std::string FieldValue(const krtTextCtrl* field) { return field->GetValue().utf8_string(); }

// The chosen folder, or none when the chooser was cancelled.
bool ChooseFolder(wxWindow* parent, const char* message, std::string* folder) {
  // The chooser opens at the current folder; when it is cancelled, `folder` is left untouched and
  // false is returned.
  wxDirDialog dialog(parent, wxGetTranslation(message), ToDisplayText(*folder));
  if (dialog.ShowModal() != wxID_OK) return false;
  *folder = dialog.GetPath().utf8_string();
  return true;
}

}  // namespace

// Passing null releases the reference the dialog holds.
KRTRCRemoteControlPreferencesDialog::~KRTRCRemoteControlPreferencesDialog() { SetRemoteControl(nullptr); }

void KRTRCRemoteControlPreferencesDialog::SetRemoteControl(KRTRemoteControl* value) {
  KRTReplaceRef(remoteControl, value);
  // With null, `values` keep whatever they held before.
  if (remoteControl) values = ReadControllerSettings(*remoteControl);
}

bool KRTRCRemoteControlPreferencesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style,
                                                 const wxString& name) {
  // Only the window is made here; the controls come from CreateControls.
  return wxDialog::Create(parent, id, title, position, size, style, name);
}

// Lays the page out top to bottom: the check box, a line, the two port rows, a line, then the two
// folder rows with their browse buttons. The Cancel and OK buttons follow, and the controls are
// filled before the dialog is fitted.
void KRTRCRemoteControlPreferencesDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(9));
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* notebook = new krtNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  notebook->SetForegroundColour(LookFrameBlue());
  notebook->SetFont(LookBoldFont(9));
  top->Add(notebook, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxLEFT | wxRIGHT, 10);

  auto* page =
      new krtPanel(notebook, kPageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  page->SetForegroundColour(LookFrameBlue());
  page->SetBackgroundColour(LookPageWhite());
  page->SetFont(LookFont(9));
  auto* column = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(column);
  notebook->AddPage(page, _("Preferences  "), false);

  // Each row is a horizontal sizer stretched across the column, with 5 pixels of margin on its
  // left and right.
  auto newRow = [&] {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    return row;
  };
  // Labels share a fixed width of 200, so the fields of all rows line up.
  auto newLabel = [&](wxBoxSizer* row, const wxString& text) {
    row->Add(new krtStaticText(page, wxID_STATIC, text, wxDefaultPosition, wxSize(200, -1), 0, "staticText"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
  };
  // A maxLength of 0 sets no limit at all; every field is 27 pixels high.
  auto newField = [&](wxBoxSizer* row, wxWindowID id, int width, unsigned long maxLength) {
    auto* field =
        new krtTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxSize(width, 27), 0, wxDefaultValidator, "text");
    field->SetForegroundColour(LookFrameBlue());
    if (maxLength > 0) field->SetMaxLength(maxLength);
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    return field;
  };
  auto newLine = [&] {
    column->Add(new wxStaticLine(page, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                wxEXPAND | wxALL, 5);
  };
  // A 30-pixel "..." button placed after a folder field in the same row.
  auto newBrowse = [&](wxBoxSizer* row, wxWindowID id) {
    auto* button =
        new krtButton(page, id, "...", wxDefaultPosition, wxSize(30, 27), wxBU_EXACTFIT, wxDefaultValidator, "button");
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  };

  wxBoxSizer* row = newRow();
  saveRestoreBox = new krtCheckBox(page, kSaveRestoreId, _("Save && Restore open connections"), wxDefaultPosition,
                                   wxSize(410, -1), 0, wxDefaultValidator, "checkBox");
  row->Add(saveRestoreBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // A zero-width spacer that gives the check box row a height of at least 33 pixels.
  row->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 0);
  newLine();
  row = newRow();
  newLabel(row, _(kUdpListeningPortLabel));
  // Five characters, as many as the highest port, 65535, has.
  udpPortField = newField(row, kUdpListenPortId, 200, 5);
  row = newRow();
  newLabel(row, _(kTcpSourcePortLabel));
  // No length limit is set here, unlike the UDP field.
  tcpPortField = newField(row, kTcpSourcePortId, 200, 0);
  newLine();
  row = newRow();
  newLabel(row, _(kConfigurationFolderLabel));
  configFolderField = newField(row, kConfigLocationId, 167, 0);
  newBrowse(row, kChooseConfigFolderId);
  row = newRow();
  newLabel(row, _(kStatisticsFolderLabel));
  statisticsFolderField = newField(row, kStatsLocationId, 167, 0);
  newBrowse(row, kChooseStatisticsFolderId);

  // The OK button carries kOkId, which the event table routes to OnOK.
  const CancelOkButtons buttons = AddCancelOkButtons(this, top, kOkId);
  cancelButton = buttons.cancel;
  okButton = buttons.ok;

  // After each key release in either port field, FilterKeyUp runs with the Digits filter.
  for (krtTextCtrl* field : {udpPortField, tcpPortField})
    field->Bind(wxEVT_KEY_UP, [](wxKeyEvent& event) { FilterKeyUp(event, InputFilter::Digits, FilterWrite::Always); });
  // Filled before fitting, so the fit takes the shown values into account.
  UpdateControls();
  FitToScreen(this);
}

void KRTRCRemoteControlPreferencesDialog::UpdateControls() {
  // Copied first: each field's change event stores its text back.
  const ControllerSettings shown = values;
  saveRestoreBox->SetValue(shown.saveAndRestore != 0);
  udpPortField->SetValue(wxString::Format("%u", unsigned(shown.udpListeningPort)));
  tcpPortField->SetValue(wxString::Format("%u", unsigned(shown.tcpSourcePort)));
  configFolderField->SetValue(ToDisplayText(shown.configurationFolder));
  statisticsFolderField->SetValue(ToDisplayText(shown.statisticsFolder));
}

void KRTRCRemoteControlPreferencesDialog::OnSaveRestoreConnectionsCheck(wxCommandEvent& event) {
  // Stored as 1 or 0.
  values.saveAndRestore = saveRestoreBox->GetValue() ? 1 : 0;
  event.Skip();
}

// A text that is no port leaves the value as it was: OK reads the field
// again and refuses it.
void KRTRCRemoteControlPreferencesDialog::OnUdpListenPortText(wxCommandEvent& event) {
  values.udpListeningPort = ParsePortText(FieldValue(udpPortField)).value_or(values.udpListeningPort);
  event.Skip();
}

void KRTRCRemoteControlPreferencesDialog::OnTcpSourcePortText(wxCommandEvent& event) {
  // Same rule as the UDP port: unparsable text keeps the previous value.
  values.tcpSourcePort = ParsePortText(FieldValue(tcpPortField)).value_or(values.tcpSourcePort);
  event.Skip();
}

void KRTRCRemoteControlPreferencesDialog::OnConfigLocationText(wxCommandEvent& event) {
  // Folder text is stored as typed, with no check until OK.
  values.configurationFolder = FieldValue(configFolderField);
  event.Skip();
}

void KRTRCRemoteControlPreferencesDialog::OnStatsLocationText(wxCommandEvent& event) {
  values.statisticsFolder = FieldValue(statisticsFolderField);
  event.Skip();
}

void KRTRCRemoteControlPreferencesDialog::OnChooseConfigFolder(wxCommandEvent& event) {
  // The chooser starts at the working folder. Setting the field raises its text event, and that
  // event is what stores the new folder into `values`.
  std::string folder = values.configurationFolder;
  if (ChooseFolder(this, "Chose default configuration location", &folder))
    configFolderField->SetValue(wxString::FromUTF8(folder));
  event.Skip();
}

void KRTRCRemoteControlPreferencesDialog::OnChooseStatisticsFolder(wxCommandEvent& event) {
  std::string folder = values.statisticsFolder;
  if (ChooseFolder(this, "Chose default statistics location", &folder))
    statisticsFolderField->SetValue(wxString::FromUTF8(folder));
  event.Skip();
}

ControllerForm KRTRCRemoteControlPreferencesDialog::ReadForm() const {
  ControllerForm form;
  form.saveAndRestore = values.saveAndRestore != 0;
  // The ports are taken from the fields' text, not from `values`, so text that did not parse still
  // reaches the check.
  form.udpPortText = FieldValue(udpPortField);
  form.tcpPortText = FieldValue(tcpPortField);
  form.configurationFolder = values.configurationFolder;
  form.statisticsFolder = values.statisticsFolder;
  return form;
}

void KRTRCRemoteControlPreferencesDialog::OnOK(wxCommandEvent&) {
  const ControllerForm form = ReadForm();
  // On a refusal the dialog stays open with its values unchanged.
  if (const std::optional<std::string> problem = CheckControllerPreferences(form)) {
    ShowErrorBox(this, wxString::FromUTF8(*problem), "Error");
    return;
  }
  // Without a remote control nothing is applied and the dialog ends as cancelled.
  if (!remoteControl) return Finish(wxID_CANCEL);
  const std::optional<std::string> failure = ApplyControllerPreferences(*remoteControl, form);
  if (failure) ShowErrorBox(this, wxString::FromUTF8(*failure), "Error");
  // A failed apply shows its message first and then ends as cancelled.
  Finish(failure ? wxID_CANCEL : wxID_OK);
}

// The close box counts as Cancel.
void KRTRCRemoteControlPreferencesDialog::OnClose(wxCloseEvent&) { Finish(wxID_CANCEL); }

// A modal run is destroyed by its caller once ShowModal has returned: a
// deletion scheduled here could run inside the modal loop, before that.
void KRTRCRemoteControlPreferencesDialog::Finish(int code) {
  if (IsModal()) {
    EndModal(code);
    return;
  }
  // The code stays readable through GetReturnCode for whoever checks it before the window goes.
  SetReturnCode(code);
  Destroy();
}
