// The status window's layout: five parts side by side (NTP, PTP, master,
// slave, controlled masters), of which the group's parameters choose, once,
// the ones shown; the Close button below them.
#include <wx/krtWx.h>
#include <wx/sizer.h>

#include "common/Look.h"
#include "model/KRTPTPParams.h"
#include "views/KRTRCStatusDetailsDialog.h"

namespace {

// Fixed pixel widths: labels and plain values take 100, the master and slave values 160, and the
// two count rows 42.
constexpr int kLabelWidth = 100;
constexpr int kValueWidth = 100;
constexpr int kWideValueWidth = 160;
constexpr int kCountWidth = 42;
// Every part's sizer is at least this tall, whatever rows it holds.
constexpr int kMinPartHeight = 378;
// Width of each unit choice, which AddUnitRow also sets as its minimum size, with a height of 27.
constexpr int kUnitChoiceWidth = 120;

// Texts that several parts show, each written once.
constexpr char kDeviceHeading[] = "Device Information:";
// Row label of the NTP reference, master and slave address rows; kept untranslated here and
// translated where each row is made.
constexpr char kAddressRowLabel[] = "Address:";
// The three interval rows, used by both the master part and the slave details.
const char* const kIntervalRowLabels[] = {"Announce Intv.:", "Sync Intv.:", "Request Intv.:"};

// The 8 x 8 spacer, with a 5-pixel border, that pads rows and separates groups.
void AddSpacer(wxBoxSizer* sizer) { sizer->Add(8, 8, 0, wxALL, 5); }
// The 0 x 0 spacer, with a 5-pixel border, that some groups use instead.
void AddSmallSpacer(wxBoxSizer* sizer) { sizer->Add(0, 0, 0, wxALL, 5); }

// A static text of fixed width in font size 8; a height of -1 leaves the height to the toolkit.
krtStaticText* NewPartText(krtPanel* part, const wxString& text, int width) {
  auto* control =
      new krtStaticText(part, wxID_STATIC, text, wxDefaultPosition, wxSize(width, -1), wxALIGN_LEFT, "staticText");
  control->SetFont(LookFont(8));
  return control;
}

// A heading row in font size 11, padded by a spacer on both sides; proportion 1 gives it the row's
// spare width.
void AddHeading(krtPanel* part, wxBoxSizer* sizer, const wxString& text) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 0, wxGROW, 0);
  AddSpacer(row);
  auto* heading = new krtStaticText(part, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  heading->SetFont(LookHeadingFont(11));
  row->Add(heading, 1, wxALIGN_CENTER_VERTICAL, 0);
  AddSpacer(row);
}

// A row of a label and its value text, which starts empty.
ShownText AddValueRow(krtPanel* part, wxBoxSizer* sizer, const wxString& label, int valueWidth) {
  // The row is left-aligned, not grown. With a 100 label and a 160 value the row is 314 wide,
  // since each 8-pixel spacer with its 5-pixel border takes 18.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 0, wxALIGN_LEFT, 0);
  AddSpacer(row);
  row->Add(NewPartText(part, label, kLabelWidth), 0, wxALIGN_CENTER_VERTICAL, 0);
  AddSpacer(row);
  auto* value = new krtValueText(part, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxSize(valueWidth, -1));
  value->SetFont(LookFont(8));
  row->Add(value, 0, wxALIGN_CENTER_VERTICAL, 0);
  AddSpacer(row);
  return ShownText(value);
}

// Fills N consecutive ShownText slots from `values`, one row per label, each label translated at
// run time. The caller must point at a slot with at least N slots from it; for example,
// kIntervalRowLabels fills slaveDetails[1] to [3].
template <size_t N>
void AddValueRows(krtPanel* part, wxBoxSizer* sizer, const char* const (&labels)[N], ShownText* values,
                  int valueWidth) {
  for (size_t i = 0; i < N; ++i) values[i] = AddValueRow(part, sizer, wxGetTranslation(labels[i]), valueWidth);
}

// The slave list box and the controlled-master list share the frame colour and font size 8.
void StyleList(wxWindow* list) {
  list->SetForegroundColour(LookFrameBlue());
  list->SetFont(LookFont(8));
}

}  // namespace

// Every part is built before ShowParts, which hides or shows each part and adds the master list's
// columns. BindArrows needs the four arrows that the NTP and PTP parts create.
void KRTRCStatusDetailsDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(9));
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL, 0);
  // The parts go into one horizontal row in this order, which is their order on screen.
  CreateNtpPart(row);
  CreatePtpPart(row);
  CreateMasterPart(row);
  CreateSlavePart(row);
  CreateControlledMasterPart(row);

  // The Close button sits on its own row, right-aligned below the parts.
  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttonRow, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
  closeButton =
      new krtButton(this, kCloseId, _("Close"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  closeButton->SetForegroundColour(LookFrameBlue());
  buttonRow->Add(closeButton, 0, wxALIGN_CENTER_VERTICAL, 0);

  ShowParts();
  BindArrows();
}

// Each part is a white panel with a vertical sizer that starts with a spacer; the caller's
// proportion and flags place it in the row with a 10-pixel border.
krtPanel* KRTRCStatusDetailsDialog::NewPart(wxBoxSizer* row, int id, int proportion, int flags) {
  auto* part = new krtPanel(this, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  part->SetBackgroundColour(LookPageWhite());
  part->SetForegroundColour(LookFrameBlue());
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->SetMinSize(0, kMinPartHeight);
  part->SetSizer(sizer);
  row->Add(part, proportion, flags, 10);
  AddSpacer(sizer);
  return part;
}

// A 24 x 24 button whose bitmap comes through GetBitmapResource, so it is called only with the two
// arrow image names.
krtModernButton* KRTRCStatusDetailsDialog::NewArrow(krtPanel* part, const char* image) {
  return new krtModernButton(part, wxID_STATIC, GetBitmapResource(image), wxDefaultPosition, wxSize(24, 24));
}

// Builds a row of left arrow, unit choice and right arrow. It hands the arrows back through `left`
// and `right` and returns the choice, which takes the row's spare width with proportion 1.
VirtualChoice* KRTRCStatusDetailsDialog::AddUnitRow(krtPanel* part, wxBoxSizer* sizer, int choiceId,
                                                    krtModernButton** left, krtModernButton** right) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 0, wxGROW, 0);
  AddSpacer(row);
  *left = NewArrow(part, kLeftArrowImage);
  row->Add(*left, 0, wxALIGN_CENTER_VERTICAL, 0);
  auto* choice = new VirtualChoice(part, choiceId, wxSize(kUnitChoiceWidth, 27));
  choice->SetForegroundColour(LookFrameBlue());
  choice->SetFont(LookFont(8));
  // Its items never change its size: the window is laid out once.
  choice->SetMinSize(wxSize(kUnitChoiceWidth, 27));
  row->Add(choice, 1, wxALIGN_CENTER_VERTICAL, 0);
  *right = NewArrow(part, kRightArrowImage);
  row->Add(*right, 0, wxALIGN_CENTER_VERTICAL, 0);
  AddSpacer(row);
  return choice;
}

// The NTP part: two polling rows written into ntpValues from kNtpPollingType, then nine reference
// rows from kNtpAddress.
void KRTRCStatusDetailsDialog::CreateNtpPart(wxBoxSizer* row) {
  ntpPart = NewPart(row, kNtpPanelId, 0, wxGROW | wxALL);
  auto* sizer = static_cast<wxBoxSizer*>(ntpPart->GetSizer());
  AddHeading(ntpPart, sizer, _(kDeviceHeading));
  AddSpacer(sizer);
  ntpChoice = AddUnitRow(ntpPart, sizer, kNtpChoiceId, &ntpLeft, &ntpRight);
  AddSpacer(sizer);
  static const char* const kPolling[] = {"Polling Type:", "Polling Interval:"};
  AddValueRows(ntpPart, sizer, kPolling, &ntpValues[kNtpPollingType], kValueWidth);
  AddSpacer(sizer);
  AddHeading(ntpPart, sizer, _("Reference Information:"));
  AddSpacer(sizer);
  static const char* const kReference[] = {
      kAddressRowLabel, "Source Port:",     "Leap:",        "Version:", "Stratum:", "Precision:",
      "Root Delay:",    "Root Dispersion:", "Reference ID:"};
  // Nine labels, so ntpValues needs nine slots from kNtpAddress on.
  AddValueRows(ntpPart, sizer, kReference, &ntpValues[kNtpAddress], kValueWidth);
  AddSpacer(sizer);
}

// The PTP part is the only part added with proportion 1, so it takes the row's spare width.
void KRTRCStatusDetailsDialog::CreatePtpPart(wxBoxSizer* row) {
  ptpPart = NewPart(row, kPtpPanelId, 1, wxALIGN_CENTER_VERTICAL | wxALL);
  auto* sizer = static_cast<wxBoxSizer*>(ptpPart->GetSizer());
  AddHeading(ptpPart, sizer, _("Overview:"));
  AddSpacer(sizer);
  static const char* const kCounts[] = {"Initializing:", "Faulty:",  "Disabled:",     "Listening:", "Pre-Master:",
                                        "Master:",       "Passive:", "Uncalibrated:", "Slave:"};
  // One count row per port state, in the order portStateCounts is indexed; ShowPortStateCounts
  // writes them by that index.
  static_assert(sizeof kCounts / sizeof kCounts[0] == kKRTPortStateCount, "one row per port state");
  AddValueRows(ptpPart, sizer, kCounts, portStateCounts.data(), kValueWidth);
  AddSpacer(sizer);
  AddHeading(ptpPart, sizer, _(kDeviceHeading));
  AddSpacer(sizer);
  ptpChoice = AddUnitRow(ptpPart, sizer, kPtpChoiceId, &ptpLeft, &ptpRight);
  AddSpacer(sizer);
  // The chosen unit's port state sits below its unit row.
  portState = AddValueRow(ptpPart, sizer, _("Port State:"), kValueWidth);
  AddSpacer(sizer);
}

void KRTRCStatusDetailsDialog::CreateMasterPart(wxBoxSizer* row) {
  masterPart = NewPart(row, kMasterPanelId, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM);
  auto* sizer = static_cast<wxBoxSizer*>(masterPart->GetSizer());
  AddHeading(masterPart, sizer, _("Master Information:"));
  AddSpacer(sizer);
  static const char* const kMaster[] = {kAddressRowLabel,  "Clock ID:",       "Priority 1:", "Clock Class:",
                                        "Clock Accuracy:", "Clock Variance:", "Priority 2:", "GM Clock ID:"};
  // Eight master rows from kMasterAddress, then after a spacer the three interval rows from
  // kMasterAnnounceInterval.
  AddValueRows(masterPart, sizer, kMaster, &masterValues[kMasterAddress], kWideValueWidth);
  AddSpacer(sizer);
  AddValueRows(masterPart, sizer, kIntervalRowLabels, &masterValues[kMasterAnnounceInterval], kWideValueWidth);
  AddSpacer(sizer);
}

void KRTRCStatusDetailsDialog::CreateSlavePart(wxBoxSizer* row) {
  slavePart = NewPart(row, kSlavePanelId, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM);
  auto* sizer = static_cast<wxBoxSizer*>(slavePart->GetSizer());
  AddHeading(slavePart, sizer, _("Slave Information:"));
  AddSpacer(sizer);
  // The count row uses the narrow 42-pixel value width.
  slaveCount = AddValueRow(slavePart, sizer, _("Slaves:"), kCountWidth);
  AddSmallSpacer(sizer);
  // A block that grows with the part's spare height: the slave list on the left, the chosen
  // slave's details on the right.
  auto* block = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(block, 1, wxGROW, 0);
  slaveList = new krtListBox(slavePart, kSlaveListId, wxDefaultPosition, wxSize(kWideValueWidth, -1), 0, nullptr,
                             wxLB_SINGLE, wxDefaultValidator, "listBox");
  StyleList(slaveList);
  block->Add(slaveList, 0, wxGROW, 0);
  auto* details = new wxBoxSizer(wxVERTICAL);
  block->Add(details, 1, wxGROW, 0);
  // slaveDetails[0] is the address and [1] to [3] are the intervals; ShowSlaveDetails writes
  // texts[i] into slaveDetails[i], so FormatSlaveDetails's texts follow this order.
  slaveDetails[0] = AddValueRow(slavePart, details, _(kAddressRowLabel), kWideValueWidth);
  AddSmallSpacer(details);
  AddValueRows(slavePart, details, kIntervalRowLabels, &slaveDetails[1], kWideValueWidth);
  AddSpacer(sizer);
}

void KRTRCStatusDetailsDialog::CreateControlledMasterPart(wxBoxSizer* row) {
  controlledMasterPart =
      NewPart(row, kControlledMasterPanelId, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM);
  auto* sizer = static_cast<wxBoxSizer*>(controlledMasterPart->GetSizer());
  AddHeading(controlledMasterPart, sizer, _("Controlled Master Details:"));
  AddSpacer(sizer);
  masterCount = AddValueRow(controlledMasterPart, sizer, _("Available Masters:"), kCountWidth);
  AddSmallSpacer(sizer);
  // A report list 600 pixels wide without sortable headers; its columns are added in ShowParts
  // only when the part is shown.
  masterList = new krtListCtrl(controlledMasterPart, kMasterListId, wxDefaultPosition, wxSize(600, -1),
                               wxLC_REPORT | wxBORDER_SIMPLE | wxLC_NO_SORT_HEADER);
  StyleList(masterList);
  sizer->Add(masterList, 1, wxGROW, 0);
  AddSpacer(sizer);
}

void KRTRCStatusDetailsDialog::ShowParts() {
  // All parts are hidden first, so only the ones ChooseStatusParts picks end up shown.
  for (krtPanel* part : {ntpPart, ptpPart, masterPart, slavePart, controlledMasterPart}) part->Hide();
  int32_t kind, transmissionType, clockMode;
  {
    // The group's kind and PTP settings are copied while the lock is held, and the block ends it
    // before any control is touched.
    KRTLock hold(group);
    const KRTPTPParams* params = group->GetPTPParams();
    kind = group->GetKind();
    transmissionType = params->GetTransmissionType();
    clockMode = params->GetClockMode();
  }
  parts = ChooseStatusParts(kind, transmissionType, clockMode);
  if (parts.controlledMaster) {
    // ClearAll removes any earlier columns before the six are appended, with their widths in
    // pixels.
    masterList->ClearAll();
    masterList->AppendColumn(_("#"), wxLIST_FORMAT_CENTRE, 30, 0);
    masterList->AppendColumn(_("Address"), wxLIST_FORMAT_LEFT, 100, 1);
    masterList->AppendColumn(_("Ann. Intv."), wxLIST_FORMAT_LEFT, 90, 0);
    masterList->AppendColumn(_("Quality"), wxLIST_FORMAT_LEFT, 175, 0);
    masterList->AppendColumn(_("Utilization"), wxLIST_FORMAT_LEFT, 135, 0);
    masterList->AppendColumn(_("Recomm."), wxLIST_FORMAT_CENTRE, 65, 0);
  }
  ntpPart->Show(parts.ntp);
  ptpPart->Show(parts.ptp);
  masterPart->Show(parts.master);
  slavePart->Show(parts.slave);
  controlledMasterPart->Show(parts.controlledMaster);
}

void KRTRCStatusDetailsDialog::BindArrows() {
  // The arrows get left-button release through Bind rather than through the event table, each
  // routed to its own step handler.
  ntpLeft->Bind(wxEVT_LEFT_UP, &KRTRCStatusDetailsDialog::OnPrevNtpUnit, this);
  ntpRight->Bind(wxEVT_LEFT_UP, &KRTRCStatusDetailsDialog::OnNextNtpUnit, this);
  ptpLeft->Bind(wxEVT_LEFT_UP, &KRTRCStatusDetailsDialog::OnPrevPtpUnit, this);
  ptpRight->Bind(wxEVT_LEFT_UP, &KRTRCStatusDetailsDialog::OnNextPtpUnit, this);
  // Each arrow gets its images from the same name its bitmap was made from.
  for (krtModernButton* arrow : {ntpLeft, ptpLeft}) KRTSetButtonImages(*arrow, kLeftArrowImage);
  for (krtModernButton* arrow : {ntpRight, ptpRight}) KRTSetButtonImages(*arrow, kRightArrowImage);
}
