/*
 * Builds the NTP page's controls, fills them from the working group and reads them back into an
 * NtpForm. Build creates each row and binds the choices and checkboxes to Apply methods, which
 * show, hide or enable dependent rows and then ask the host to lay out the NTP page again. Load
 * sets each controlling selection first and calls its Apply method before filling the dependent
 * texts, so visibility follows the stored values. Read copies every text as it stands and, for a
 * choice, falls back on the stored text. ShowServerField is the one entry point taken by the Main
 * page's network protocol.
 */
#include "editor/pages/NtpPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "common/ModelText.h"
#include "editor/FieldAccess.h"
#include "editor/FieldLabels.h"
#include "editor/NtpKeyText.h"
#include "editor/NtpPageValues.h"
#include "editor/PageRowBuilder.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/UnitGroupForm.h"
#include "model/KRTUnitGroup.h"

namespace {

// Most characters the reference text input accepts; it is applied with SetMaxLength below.
constexpr int kReferenceTextLength = 4;

}  // namespace

void NtpPage::Build(PageRowBuilder& rows) {
  wxWindow* panel = rows.Panel();
  wxBoxSizer* row = rows.Row();
  rows.Label(row, kStratumLabel);
  // Each item's position is one less than the stratum it shows, e.g. position 2 shows stratum 3.
  stratum = rows.Choice(row, kIdNtpStratum,
                        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"});
  BindReset(*rows.ResetButton(row));
  row = rows.Row();
  rows.Label(row, kPrecisionLabel);
  // Position n shows 2 to the power of -n seconds, with that exponent in brackets, e.g. position 3
  // shows 0.125000s (-3).
  precision = rows.Choice(
      row, kIdNtpPrecision,
      {"1.000000s (0)",   "0.500000s (-1)",  "0.250000s (-2)",  "0.125000s (-3)",  "0.062500s (-4)",  "0.031250s (-5)",
       "0.015625s (-6)",  "0.007813s (-7)",  "0.003906s (-8)",  "0.001953s (-9)",  "0.000977s (-10)", "0.000488s (-11)",
       "0.000244s (-12)", "0.000122s (-13)", "0.000061s (-14)", "0.000031s (-15)", "0.000015s (-16)", "0.000008s (-17)",
       "0.000004s (-18)", "0.000002s (-19)", "0.000001s (-20)"});
  row = rows.Row();
  rows.Label(row, kRootDelayLabel);
  rootDelay = rows.Text(row, kIdNtpRootDelay);
  rows.Unit(row, "us");
  row = rows.Row();
  rows.Label(row, kRootDispersionLabel);
  rootDispersion = rows.Text(row, kIdNtpRootDispersion);
  rows.Unit(row, "us");

  row = rows.Row();
  rows.Label(row, kReferenceIdLabel);
  wxBoxSizer* column = rows.Column(row);
  refIdType = rows.ColumnChoice(column, kIdNtpReferenceIdType,
                                {"Reference Clock", "IPv4 Address", "MD5 Hash", "Unsynchronized"});
  // Both the type and the clock choice run ApplyReferenceId, since which input shows depends on
  // both selections; Skip lets the choice event go on to any other handler.
  refIdType->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    ApplyReferenceId();
    event.Skip();
  });
  refIdClock = rows.ColumnChoice(column, kIdNtpReferenceClock,
                                 {"ACTS", "CHU",  "DCF", "GAL", "GOES", "GPS",  "HBG", "IRIG", "JJY",  "LORC",
                                  "MSF",  "NIST", "PPS", "PTB", "TDF",  "USNO", "WWV", "WWVB", "WWVH", "Custom"});
  refIdClock->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    ApplyReferenceId();
    event.Skip();
  });
  refIdText = rows.ColumnText(column, kIdNtpReferenceText, PageRowBuilder::Fit::Centre);
  refIdText->SetMaxLength(kReferenceTextLength);
  refIdIPv4 = rows.ColumnText(column, kIdNtpReferenceIPv4, PageRowBuilder::Fit::Centre);
  // Only the clock choice and the text input start visible; Load's call to ApplyReferenceId then
  // sets all four from the stored selections.
  refIdIPv4->Hide();
  refIdHash = rows.ColumnText(column, kIdNtpReferenceHash, PageRowBuilder::Fit::Centre);
  refIdHash->Hide();
  row = rows.Row();
  rows.Label(row, kSourcePortLabel);
  column = rows.Column(row);
  sourcePort = rows.ColumnChoice(column, kIdNtpSourcePort, {"Standard (123)", "Custom"});
  sourcePort->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    ApplySourcePort();
    event.Skip();
  });
  customPort = rows.ColumnText(column, kIdNtpCustomPort, PageRowBuilder::Fit::Centre);
  // Hidden until the source port choice is at Custom, position 1.
  customPort->Hide();
  rows.Separator();

  row = rows.Row();
  authentication = new krtCheckBox(panel, kIdNtpAuthentication, wxGetTranslation("Authentication (Symmetric Keys)"),
                                   wxDefaultPosition, wxSize(410, -1));
  authentication->SetValue(false);
  authentication->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    ApplyAuthentication();
    event.Skip();
  });
  row->Add(authentication, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  rows.Strut(row, 0);
  keyRow = rows.Row();
  // Starts with the translated key comment block; Load replaces it with the stored keys, and
  // ApplyAuthentication shows or hides the whole row.
  keys = new krtTextCtrl(panel, kIdNtpKeys, wxGetTranslation(kNtpKeyCommentBlock), wxDefaultPosition, wxSize(406, 130),
                        wxTE_MULTILINE);
  keys->SetForegroundColour(LookFrameBlue());
  keys->SetFont(LookFont(8));
  keyRow->Add(keys, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rows.Separator();

  row = rows.Row();
  clientSimulation = rows.CheckBox(row, kIdNtpClientSimulation, "Client Simulation");
  clientSimulation->SetValue(false);
  clientSimulation->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    ApplyClientSimulation();
    event.Skip();
  });
  // Collects every window that client simulation enables, including the key-ID label and text, so
  // those are disabled while client simulation is off even when authentication shows them.
  std::vector<wxWindow*>& block = clientBlock;
  serverRow = rows.Row();
  block.push_back(rows.Label(serverRow, kServerLabel));
  column = rows.Column(serverRow);
  serverIPv4 = rows.ColumnText(column, kIdNtpServerIPv4, PageRowBuilder::Fit::Centre);
  // Both server inputs sit in one column; ShowServerField later decides which of them is visible.
  serverIPv6 = rows.ColumnText(column, kIdNtpServerIPv6, PageRowBuilder::Fit::Centre);
  block.push_back(serverIPv4);
  block.push_back(serverIPv6);
  row = rows.Row();
  block.push_back(rows.Label(row, kPollingIntervalLabel));
  polling = rows.Choice(row, kIdNtpPollingInterval,
                        {"Custom", "Fast Sync", "3 (8s)", "4 (16s)", "5 (32s)", "6 (64s)", "7 (128s)", "8 (256s)",
                         "9 (512s)", "10 (1024s)"});
  block.push_back(polling);
  polling->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
    ApplyPolling();
    event.Skip();
  });
  // Label, text and unit, each a row of its own that the polling shows.
  auto intervalRow = [&](const char* label, int id, const char* unit, wxSizer*& held) {
    // held receives the row sizer so ApplyPolling can show the row as a whole; the label, text and
    // unit all join the client block.
    wxBoxSizer* intervals = rows.Row();
    held = intervals;
    block.push_back(rows.Label(intervals, label));
    wxTextCtrl* text = rows.Text(intervals, id);
    block.push_back(text);
    block.push_back(rows.Unit(intervals, unit));
    return text;
  };
  // The four fast-sync rows fill fastSyncRows in this order; ApplyPolling shows or hides all four
  // together.
  fastSyncInterval = intervalRow(kFastSyncIntervalLabel, kIdNtpFastSyncInterval, "ms", fastSyncRows[0]);
  fastSyncDuration = intervalRow(kFastSyncDurationLabel, kIdNtpFastSyncDuration, "sec", fastSyncRows[1]);
  fastSyncPercentage = intervalRow(kFastSyncPercentageLabel, kIdNtpFastSyncPercentage, "%", fastSyncRows[2]);
  fastSyncDefaultInterval =
      intervalRow(kFastSyncDefaultIntervalLabel, kIdNtpFastSyncDefaultInterval, "sec", fastSyncRows[3]);
  customInterval = intervalRow(kCustomIntervalLabel, kIdNtpCustomInterval, "ms", customIntervalRow);
  keyIdRow = rows.Row();
  block.push_back(rows.Label(keyIdRow, kKeyIdLabel));
  keyId = rows.Text(keyIdRow, kIdNtpKeyId);
  block.push_back(keyId);
  // The checkbox was just set to false, so the client block starts disabled.
  ApplyClientSimulation();
}

void NtpPage::Load() {
  LoadScope load(host);
  const NtpForm values = NtpPageOfGroup(host.WorkingGroup());
  SelectItem(*stratum, values.stratum);
  SelectItem(*precision, values.precision);
  SetStoredText(*rootDelay, ToDisplayText(values.rootDelay));
  SetStoredText(*rootDispersion, ToDisplayText(values.rootDispersion));
  SelectItem(*refIdType, values.refIdType);
  SelectItem(*refIdClock, values.refIdClock);
  // Runs after both selections are set, because visibility needs both; the three reference inputs
  // are then all filled, shown or not, so Read returns the stored value of a hidden one.
  ApplyReferenceId();
  SetStoredText(*refIdText, ToDisplayText(values.refIdText));
  SetStoredText(*refIdIPv4, ToDisplayText(values.refIdIPv4));
  SetStoredText(*refIdHash, ToDisplayText(values.refIdHex));
  SelectItem(*sourcePort, values.sourcePort);
  // Same order as the reference ID: custom port visibility is settled before its text is filled.
  ApplySourcePort();
  SetStoredText(*customPort, ToDisplayText(values.customPort));
  authentication->SetValue(values.authentication);
  ApplyAuthentication();
  SetStoredText(*keys, ToDisplayText(values.keys));
  SetStoredText(*keyId, ToDisplayText(values.keyId));
  clientSimulation->SetValue(values.clientSimulation);
  // Enables or disables only, so there is no layout pass for this step.
  ApplyClientSimulation();
  SetStoredText(*serverIPv4, ToDisplayText(values.serverIPv4));
  SetStoredText(*serverIPv6, ToDisplayText(values.serverIPv6));
  SelectItem(*polling, values.polling);
  ApplyPolling();
  SetStoredText(*fastSyncInterval, ToDisplayText(values.fastSyncInterval));
  SetStoredText(*fastSyncDuration, ToDisplayText(values.fastSyncDuration));
  SetStoredText(*fastSyncPercentage, ToDisplayText(values.fastSyncPercentage));
  SetStoredText(*fastSyncDefaultInterval, ToDisplayText(values.fastSyncDefaultInterval));
  SetStoredText(*customInterval, ToDisplayText(values.customInterval));
}

void NtpPage::ApplyReferenceId() {
  // NtpReferenceVisibility turns the two selections into one flag per input.
  const NtpReferenceRows rows = NtpReferenceVisibility(refIdType->GetSelection(), refIdClock->GetSelection());
  refIdClock->Show(rows.clock);
  refIdText->Show(rows.text);
  refIdIPv4->Show(rows.ipv4);
  refIdHash->Show(rows.hash);
  // Showing or hiding changes the column's size, so the whole page is laid out again.
  host.LayOutPage(kPageNTP);
}

void NtpPage::ApplySourcePort() {
  // GetSelection is -1 when nothing is selected, which leaves the custom port as it was.
  const int item = sourcePort->GetSelection();
  if (item == 0 || item == 1) customPort->Show(item == 1);  // another selection changes nothing
  host.LayOutPage(kPageNTP);
}

void NtpPage::ApplyAuthentication() {
  const bool on = authentication->GetValue();
  // ShowItems shows or hides every window in the sizer, so the key text and the key-ID row follow
  // the checkbox together.
  keyRow->ShowItems(on);
  keyIdRow->ShowItems(on);
  host.LayOutPage(kPageNTP);
}

void NtpPage::ApplyClientSimulation() {
  // Shown by authentication, enabled by client simulation: the key-ID row
  // can be visible and disabled.
  EnableBlock(clientBlock, clientSimulation->GetValue());
}

void NtpPage::ApplyPolling() {
  // NtpPollingVisibility maps the polling position to a flag for the fast-sync rows and one for
  // the custom interval row.
  const NtpPollingRows rows = NtpPollingVisibility(polling->GetSelection());
  for (wxSizer* row : fastSyncRows) row->ShowItems(rows.fastSync);
  customIntervalRow->ShowItems(rows.custom);
  host.LayOutPage(kPageNTP);
}

void NtpPage::Read(NtpForm& form) const {
  // The stored values' texts, for a choice that could not show its value.
  const NtpForm stored = NtpPageOfGroup(host.WorkingGroup());
  // Every field is read whatever its visibility, so the form holds the values of hidden inputs as
  // well.
  form.stratum = ReadChoice(*stratum, stored.stratum.storedText);
  form.precision = ReadChoice(*precision, stored.precision.storedText);
  form.rootDelay = FieldText(*rootDelay);
  form.rootDispersion = FieldText(*rootDispersion);
  form.refIdType = ReadChoice(*refIdType, stored.refIdType.storedText);
  form.refIdClock = ReadChoice(*refIdClock, stored.refIdClock.storedText);
  form.refIdText = FieldText(*refIdText);
  form.refIdIPv4 = FieldText(*refIdIPv4);
  form.refIdHex = FieldText(*refIdHash);
  form.sourcePort = ReadChoice(*sourcePort, stored.sourcePort.storedText);
  form.customPort = FieldText(*customPort);
  form.authentication = authentication->GetValue();
  form.keys = FieldText(*keys);
  form.clientSimulation = clientSimulation->GetValue();
  form.serverIPv4 = FieldText(*serverIPv4);
  form.serverIPv6 = FieldText(*serverIPv6);
  form.polling = ReadChoice(*polling, stored.polling.storedText);
  form.fastSyncInterval = FieldText(*fastSyncInterval);
  form.fastSyncDuration = FieldText(*fastSyncDuration);
  form.fastSyncPercentage = FieldText(*fastSyncPercentage);
  form.fastSyncDefaultInterval = FieldText(*fastSyncDefaultInterval);
  form.customInterval = FieldText(*customInterval);
  form.keyId = FieldText(*keyId);
}

void NtpPage::ShowServerField(ProtocolRows::Server server) {
  // Leave keeps both server inputs as they are; IPv4 or IPv6 shows exactly that one, and any other
  // value hides both.
  if (server == ProtocolRows::Server::Leave) return;
  serverIPv4->Show(server == ProtocolRows::Server::IPv4);
  serverIPv6->Show(server == ProtocolRows::Server::IPv6);
  // Only the server row is laid out again here, not the whole page as the Apply methods do.
  serverRow->Layout();
}
