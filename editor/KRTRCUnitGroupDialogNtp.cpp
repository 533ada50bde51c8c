// The NTP page: the header values of the simulated clients' requests, their
// source port, symmetric-key authentication and the client simulation.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "common/ModelText.h"
#include "editor/FieldAccess.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/NtpKeyText.h"
#include "editor/NtpPage.h"
#include "editor/PageRowBuilder.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTUnitGroup.h"

namespace {

// Caps the reference text field at four characters.
constexpr int kReferenceTextLength = 4;

}  // namespace

// Builds the NTP rows. The reference ID and source port controls share columns with their
// alternatives, and of these only the clock choice, the text and the standard port show at first.
// Every window of the client simulation rows goes into clientBlock. The page keeps the sizers of
// the rows that the polling or the authentication box shows.
void KRTRCUnitGroupDialog::CreateNtpPage(PageRowBuilder& rows) {
  NtpPage& page = ntpPage;
  // Used for the two controls created directly rather than through the builder: the authentication
  // box and the multiline key field.
  wxWindow* panel = rows.Panel();
  wxBoxSizer* row = rows.Row();
  rows.Label(row, "Stratum:");
  // Item i stands for stratum i + 1; LoadNtpPage selects by position, not by stratum value.
  page.stratum = rows.Choice(row, kIdNtpStratum,
                             {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"});
  page.reset = rows.ResetButton(row);
  page.reset->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadNtpPage, this);
  row = rows.Row();
  rows.Label(row, "Precision:");
  // Item i is labelled with the exponent -i; for example, item 3 reads 0.125000s (-3).
  page.precision = rows.Choice(
      row, kIdNtpPrecision,
      {"1.000000s (0)",   "0.500000s (-1)",  "0.250000s (-2)",  "0.125000s (-3)",  "0.062500s (-4)",  "0.031250s (-5)",
       "0.015625s (-6)",  "0.007813s (-7)",  "0.003906s (-8)",  "0.001953s (-9)",  "0.000977s (-10)", "0.000488s (-11)",
       "0.000244s (-12)", "0.000122s (-13)", "0.000061s (-14)", "0.000031s (-15)", "0.000015s (-16)", "0.000008s (-17)",
       "0.000004s (-18)", "0.000002s (-19)", "0.000001s (-20)"});
  row = rows.Row();
  rows.Label(row, "Root Delay:");
  page.rootDelay = rows.Text(row, kIdNtpRootDelay);
  rows.Unit(row, "us");
  row = rows.Row();
  rows.Label(row, "Root Dispersion:");
  page.rootDispersion = rows.Text(row, kIdNtpRootDispersion);
  rows.Unit(row, "us");

  row = rows.Row();
  rows.Label(row, "Reference ID:");
  wxBoxSizer* column = rows.Column(row);
  page.refIdType = rows.ColumnChoice(column, kIdNtpReferenceIdType,
                                     {"Reference Clock", "IPv4 Address", "MD5 Hash", "Unsynchronized"});
  page.refIdClock = rows.ColumnChoice(column, kIdNtpReferenceClock,
                                      {"ACTS", "CHU",  "DCF", "GAL", "GOES", "GPS",  "HBG", "IRIG", "JJY",  "LORC",
                                       "MSF",  "NIST", "PPS", "PTB", "TDF",  "USNO", "WWV", "WWVB", "WWVH", "Custom"});
  page.refIdText = rows.ColumnText(column, kIdNtpReferenceText, PageRowBuilder::Fit::Centre);
  page.refIdText->SetMaxLength(kReferenceTextLength);
  page.refIdIPv4 = rows.ColumnText(column, kIdNtpReferenceIPv4, PageRowBuilder::Fit::Centre);
  // The IPv4 and hash fields start hidden. ApplyNtpReferenceId later decides from the type and
  // clock selections.
  page.refIdIPv4->Hide();
  page.refIdHash = rows.ColumnText(column, kIdNtpReferenceHash, PageRowBuilder::Fit::Centre);
  page.refIdHash->Hide();
  row = rows.Row();
  rows.Label(row, "Source Port:");
  column = rows.Column(row);
  page.sourcePort = rows.ColumnChoice(column, kIdNtpSourcePort, {"Standard (123)", "Custom"});
  page.customPort = rows.ColumnText(column, kIdNtpCustomPort, PageRowBuilder::Fit::Centre);
  // ApplyNtpSourcePort shows this field only for item 1, Custom.
  page.customPort->Hide();
  rows.Separator();

  row = rows.Row();
  // Built directly with a fixed width of 410 pixels and left unchecked; LoadNtpPage sets the
  // stored state.
  page.authentication =
      new krtCheckBox(panel, kIdNtpAuthentication, wxGetTranslation("Authentication (Symmetric Keys)"),
                      wxDefaultPosition, wxSize(410, -1));
  page.authentication->SetValue(false);
  row->Add(page.authentication, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  rows.Strut(row, 0);
  wxBoxSizer* keyRow = rows.Row();
  page.keyRow = keyRow;
  // Starts with the translated comment block, which LoadNtpPage replaces with the stored keys. Its
  // row is kept so the authentication box can show or hide it.
  page.keys = new wxTextCtrl(panel, kIdNtpKeys, wxGetTranslation(kNtpKeyCommentBlock), wxDefaultPosition,
                             wxSize(406, 130), wxTE_MULTILINE);
  page.keys->SetForegroundColour(LookFrameBlue());
  page.keys->SetFont(LookFont(8));
  keyRow->Add(page.keys, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rows.Separator();

  row = rows.Row();
  page.clientSimulation = rows.CheckBox(row, kIdNtpClientSimulation, "Client Simulation");
  page.clientSimulation->SetValue(false);
  // Every label, field and unit pushed here is enabled or disabled together by
  // ApplyNtpClientSimulation.
  std::vector<wxWindow*>& block = page.clientBlock;
  page.serverRow = rows.Row();
  block.push_back(rows.Label(page.serverRow, "Server IP Address:"));
  column = rows.Column(page.serverRow);
  // Both server fields share one column. Once both exist, ApplyNetworkProtocol on the Main page
  // shows the one for the selected protocol.
  page.serverIPv4 = rows.ColumnText(column, kIdNtpServerIPv4, PageRowBuilder::Fit::Centre);
  page.serverIPv6 = rows.ColumnText(column, kIdNtpServerIPv6, PageRowBuilder::Fit::Centre);
  block.push_back(page.serverIPv4);
  block.push_back(page.serverIPv6);
  row = rows.Row();
  block.push_back(rows.Label(row, "Polling Interval:"));
  // Item 0 is Custom and item 1 is Fast Sync. NtpPollingVisibility maps the selection to the fast
  // sync rows and the custom interval row.
  page.polling = rows.Choice(row, kIdNtpPollingInterval,
                             {"Custom", "Fast Sync", "3 (8s)", "4 (16s)", "5 (32s)", "6 (64s)", "7 (128s)", "8 (256s)",
                              "9 (512s)", "10 (1024s)"});
  block.push_back(page.polling);
  // Label, text and unit, each a row of its own that the polling shows.
  auto intervalRow = [&](const char* label, int id, const char* unit, wxSizer*& held) {
    wxBoxSizer* intervals = rows.Row();
    held = intervals;
    block.push_back(rows.Label(intervals, label));
    wxTextCtrl* text = rows.Text(intervals, id);
    block.push_back(text);
    block.push_back(rows.Unit(intervals, unit));
    return text;
  };
  // Fills the four fastSyncRows slots, and ApplyNtpPolling calls ShowItems on each of them.
  page.fastSyncInterval = intervalRow("Fast Sync Interval:", kIdNtpFastSyncInterval, "ms", page.fastSyncRows[0]);
  page.fastSyncDuration = intervalRow("Fast Sync Duration:", kIdNtpFastSyncDuration, "sec", page.fastSyncRows[1]);
  page.fastSyncPercentage =
      intervalRow("Fast Sync Target Percentage:", kIdNtpFastSyncPercentage, "%", page.fastSyncRows[2]);
  page.fastSyncDefaultInterval =
      intervalRow("Fast Sync Default Interval:", kIdNtpFastSyncDefaultInterval, "sec", page.fastSyncRows[3]);
  page.customInterval = intervalRow("Custom Interval:", kIdNtpCustomInterval, "ms", page.customIntervalRow);
  // ApplyNtpAuthentication shows this row with authentication; because its controls are in
  // clientBlock, they are enabled with client simulation.
  page.keyIdRow = rows.Row();
  block.push_back(rows.Label(page.keyIdRow, "Symmetric Key ID (0 = None):"));
  page.keyId = rows.Text(page.keyIdRow, kIdNtpKeyId);
  block.push_back(page.keyId);
  // The box was just set off, so the whole client block starts disabled.
  ApplyNtpClientSimulation();
}

// NtpPageOfGroup turns the working group into form values. Each choice or check box is set and its
// Apply rule run before the texts that rule shows or hides are written.
void KRTRCUnitGroupDialog::LoadNtpPage(wxMouseEvent& event) {
  LoadScope load(*this);
  NtpPage& page = ntpPage;
  const NtpForm values = NtpPageOfGroup(*workingGroup);
  SelectItem(*page.stratum, values.stratum);
  SelectItem(*page.precision, values.precision);
  SetStoredText(*page.rootDelay, ToDisplayText(values.rootDelay));
  SetStoredText(*page.rootDispersion, ToDisplayText(values.rootDispersion));
  SelectItem(*page.refIdType, values.refIdType);
  SelectItem(*page.refIdClock, values.refIdClock);
  // Runs after both choices are selected, because which field is visible depends on the type and
  // the clock together.
  ApplyNtpReferenceId();
  SetStoredText(*page.refIdText, ToDisplayText(values.refIdText));
  SetStoredText(*page.refIdIPv4, ToDisplayText(values.refIdIPv4));
  SetStoredText(*page.refIdHash, ToDisplayText(values.refIdHex));
  SelectItem(*page.sourcePort, values.sourcePort);
  ApplyNtpSourcePort();
  SetStoredText(*page.customPort, ToDisplayText(values.customPort));
  page.authentication->SetValue(values.authentication);
  // The key rows are shown or hidden before the keys text is written.
  ApplyNtpAuthentication();
  SetStoredText(*page.keys, ToDisplayText(values.keys));
  SetStoredText(*page.keyId, ToDisplayText(values.keyId));
  page.clientSimulation->SetValue(values.clientSimulation);
  // Enables or disables the client rows before their texts are set.
  ApplyNtpClientSimulation();
  SetStoredText(*page.serverIPv4, ToDisplayText(values.serverIPv4));
  SetStoredText(*page.serverIPv6, ToDisplayText(values.serverIPv6));
  SelectItem(*page.polling, values.polling);
  // Shows the interval rows for the stored polling choice before their texts are written.
  ApplyNtpPolling();
  SetStoredText(*page.fastSyncInterval, ToDisplayText(values.fastSyncInterval));
  SetStoredText(*page.fastSyncDuration, ToDisplayText(values.fastSyncDuration));
  SetStoredText(*page.fastSyncPercentage, ToDisplayText(values.fastSyncPercentage));
  SetStoredText(*page.fastSyncDefaultInterval, ToDisplayText(values.fastSyncDefaultInterval));
  SetStoredText(*page.customInterval, ToDisplayText(values.customInterval));
  // Skipped on so the reset control still receives the button release.
  event.Skip();
}

void KRTRCUnitGroupDialog::ApplyNtpReferenceId() {
  NtpPage& page = ntpPage;
  // Each of the four reference controls is shown or hidden from the two selections.
  const NtpReferenceRows rows = NtpReferenceVisibility(page.refIdType->GetSelection(), page.refIdClock->GetSelection());
  page.refIdClock->Show(rows.clock);
  page.refIdText->Show(rows.text);
  page.refIdIPv4->Show(rows.ipv4);
  page.refIdHash->Show(rows.hash);
  LayOutPage(kPageNTP);
}

void KRTRCUnitGroupDialog::ApplyNtpSourcePort() {
  const int item = ntpPage.sourcePort->GetSelection();
  // Item 0 hides the custom port and item 1 shows it.
  if (item == 0 || item == 1) ntpPage.customPort->Show(item == 1);  // another selection changes nothing
  LayOutPage(kPageNTP);
}

void KRTRCUnitGroupDialog::ApplyNtpAuthentication() {
  const bool on = ntpPage.authentication->GetValue();
  // ShowItems on whole rows shows or hides the key field, and the key ID label and field,
  // together.
  ntpPage.keyRow->ShowItems(on);
  ntpPage.keyIdRow->ShowItems(on);
  LayOutPage(kPageNTP);
}

void KRTRCUnitGroupDialog::ApplyNtpClientSimulation() {
  // Shown by authentication, enabled by client simulation: the key-ID row
  // can be visible and disabled.
  EnableBlock(ntpPage.clientBlock, ntpPage.clientSimulation->GetValue());
}

// All four fast sync rows follow one flag, and the custom interval row follows another.
void KRTRCUnitGroupDialog::ApplyNtpPolling() {
  const NtpPollingRows rows = NtpPollingVisibility(ntpPage.polling->GetSelection());
  for (wxSizer* row : ntpPage.fastSyncRows) row->ShowItems(rows.fastSync);
  ntpPage.customIntervalRow->ShowItems(rows.custom);
  LayOutPage(kPageNTP);
}

// Both reference choices lead to the same rule, since either one can change which field shows.
void KRTRCUnitGroupDialog::OnNtpReferenceIdTypeChoice(wxCommandEvent& event) {
  ApplyNtpReferenceId();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnNtpReferenceClockChoice(wxCommandEvent& event) {
  ApplyNtpReferenceId();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnNtpSourcePortChoice(wxCommandEvent& event) {
  ApplyNtpSourcePort();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnNtpAuthenticationCheck(wxCommandEvent& event) {
  ApplyNtpAuthentication();
  event.Skip();
}

// Only the enabled state of the client block changes; the rows keep their visibility.
void KRTRCUnitGroupDialog::OnNtpClientSimulationCheck(wxCommandEvent& event) {
  ApplyNtpClientSimulation();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnNtpPollingIntervalChoice(wxCommandEvent& event) {
  ApplyNtpPolling();
  event.Skip();
}
