// The PTP Quality, PTP SMPTE and PTP C37.238 pages: what a simulated master
// announces about its clock, and the SMPTE and power profiles' values.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "editor/FieldAccess.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/PageRowBuilder.h"
#include "editor/PtpPageViews.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

using Fit = PageRowBuilder::Fit;

// A check box of the SMPTE page's stacks: 200 pixels wide, kept at the
// height of a text line.
wxCheckBox* StackedBox(wxWindow* panel, wxSizer* stack, int id, const char* text) {
  // Each box gets its own horizontal line in the stack, so boxes stack vertically inside one
  // labelled row.
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  stack->Add(line, 0, wxEXPAND, 0);
  auto* box = new wxCheckBox(panel, id, wxGetTranslation(text), wxDefaultPosition, wxSize(200, -1));
  // The box starts unchecked; the page loaders set the stored state later.
  box->SetValue(false);
  line->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  // This 33-pixel-high, zero-width spacer is what holds the line at text-row height.
  line->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 0);
  return box;
}

// A sign choice and a magnitude that together take one input's width.
void SignedField(PageRowBuilder& rows, wxSizer* row, int signId, int magnitudeId, wxChoice*& sign,
                 wxTextCtrl*& magnitude) {
  // Item order matters: item 0 is "-" and item 1 is "+". The form keeps the raw index, and the
  // loaders select by index.
  sign = rows.Choice(row, signId, {"-", "+"});
  // The 50-pixel sign plus the 147-pixel text make up the shared width.
  sign->SetMinSize(wxSize(50, 27));
  sign->SetSize(wxSize(50, 27));
  magnitude = rows.Text(row, magnitudeId, wxSize(147, 27));
  // SetFlag replaces the item's flags; leaving out wxLEFT puts the magnitude flush against the
  // sign choice.
  row->GetItem(magnitude)->SetFlag(wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL);
}

// Caps the number of characters that can be typed. For example, the GM clock stratum allows 3 and
// the clock identifier allows 4.
wxTextCtrl* LimitedText(PageRowBuilder& rows, wxSizer* row, int id, unsigned maxLength) {
  wxTextCtrl* text = rows.Text(row, id);
  text->SetMaxLength(maxLength);
  return text;
}

// The first unit's MAC, whose EUI-64 is the own clock identity.
uint64_t FirstUnitMac(const KRTUnitGroup& group) {
  KRTLock hold(&group);
  const KRTUnit* unit = group.GetUnit(0);
  // With no unit at index 0 this returns 0, and the own clock identity is derived from 0.
  return unit ? unit->GetMacAddress()->GetMac48() : 0;
}

}  // namespace

// Builds two version blocks, v1 and v2, each registered whole in ptpRows so all of its rows can be
// shown or hidden together. The rows common to both follow through rows. Rows that need their own
// visibility go through kept, which stores the row under its PtpShown slot and returns it.
void KRTRCUnitGroupDialog::CreatePtpQualityPage(PageRowBuilder& rows) {
  PtpQualityPage& page = qualityPage;
  using S = PtpShown;
  const auto kept = [this](PtpShown which, wxBoxSizer* row) {
    ptpRows[size_t(which)] = row;
    return row;
  };
  // Each sub-builder gets the same text binding and image-button registry as the main builder, so
  // its fields behave like the rest.
  const auto onText = [this](wxTextCtrl* field) { BindFilteredField(field); };
  const auto onImage = [this](krtModernButton* button, const char* image) { imageButtons.emplace_back(button, image); };
  wxWindow* panel = rows.Panel();

  auto* v1Block = new wxBoxSizer(wxVERTICAL);
  ptpRows[size_t(S::QualityV1Block)] = v1Block;
  pageSizers[kPagePTPQuality]->Add(v1Block, 0, wxEXPAND, 0);
  PageRowBuilder v1(panel, v1Block, onText, onImage);
  wxBoxSizer* row = v1.Row();
  v1.Label(row, "GM Clock Stratum:");
  // The stratum shares its id with the "GM Clock ID:" choice; a text raises
  // no choice event.
  page.gmClockStratumV1 = LimitedText(v1, row, kIdGmClockStratumV1, 3);
  // Each block has its own reset button, both bound to LoadPtpQualityPage, which reloads the whole
  // page from the stored values.
  v1.ResetButton(row)->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadPtpQualityPage, this);
  row = v1.Row();
  v1.Label(row, "GM Clock Variance:");
  page.gmClockVarianceV1 = LimitedText(v1, row, kIdGmClockVarianceV1, 5);
  row = v1.Row();
  v1.Label(row, "GM Clock Identifier:");
  page.gmClockIdentifierV1 = LimitedText(v1, row, kIdGmClockIdentifierV1, 4);
  row = v1.Row();
  page.gmIsPreferredV1 = v1.CheckBox(row, kIdGmIsPreferredV1, "GM Is Preferred");

  auto* v2Block = new wxBoxSizer(wxVERTICAL);
  ptpRows[size_t(S::QualityBlock)] = v2Block;
  pageSizers[kPagePTPQuality]->Add(v2Block, 0, wxEXPAND, 0);
  PageRowBuilder v2(panel, v2Block, onText, onImage);
  row = v2.Row();
  v2.Label(row, "GM Priority 1:");
  page.priority1 = v2.Text(row, kIdGmPriority1);
  v2.ResetButton(row)->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadPtpQualityPage, this);
  row = v2.Row();
  v2.Label(row, "GM Clock Class:");
  page.clockClass = v2.Text(row, kIdGmClockClass);
  row = v2.Row();
  v2.Label(row, "GM Clock Accuracy:");
  // LoadPtpQualityPage selects by item index and ReadPtpForm converts the index through
  // PtpAccuracyFromItem, so both depend on this exact order.
  page.accuracy = v2.Choice(row, kIdGmClockAccuracy,
                            {"0x20 (<= 25ns)", "0x21 (<= 100ns)", "0x22 (<= 250ns)", "0x23 (<= 1us)", "0x24 (<= 2.5us)",
                             "0x25 (<= 10us)", "0x26 (<= 25us)", "0x27 (<= 100us)", "0x28 (<= 250us)", "0x29 (<= 1ms)",
                             "0x2A (<= 2.5ms)", "0x2B (<= 10ms)", "0x2C (<= 25ms)", "0x2D (<= 100ms)",
                             "0x2E (<= 250ms)", "0x2F (<= 1s)", "0x30 (<= 10s)", "0x31 (> 10s)", "0xFE (Unknown)"});
  row = v2.Row();
  v2.Label(row, "GM Clock Variance:");
  page.clockVariance = v2.Text(row, kIdGmClockVariance);
  row = v2.Row();
  v2.Label(row, "GM Priority 2:");
  page.priority2 = v2.Text(row, kIdGmPriority2);

  row = rows.Row();
  rows.Label(row, "GM Clock ID:");
  wxBoxSizer* column = rows.Column(row);
  // Item 0 must stay "Own Clock ID": ReadPtpForm treats every other selection as custom.
  page.gmClockIdChoice = rows.ColumnChoice(column, kIdGmClockId, {"Own Clock ID", "Custom"});
  page.gmClockId = rows.ColumnText(column, kIdGmClockIdText, Fit::Centre);
  // Only the text is registered, so the choice stays visible while the custom ID text can be
  // hidden.
  ptpWindows[size_t(S::CustomGmText)] = page.gmClockId;
  // Unlike the GM clock ID row, the whole parent row is registered, so it can be hidden as one.
  row = kept(S::ParentRow, rows.Row());
  rows.Label(row, "Parent Clock ID:");
  column = rows.Column(row);
  page.parentClockIdChoice = rows.ColumnChoice(column, kIdParentClockId, {"Own Clock ID", "Custom"});
  page.parentClockId = rows.ColumnText(column, kIdParentClockIdText, Fit::Centre);
  ptpWindows[size_t(S::CustomParentText)] = page.parentClockId;
  row = kept(S::TimeSourceRow, rows.Row());
  rows.Label(row, "GM Time Source:");
  // "Custom" is the last item, index 8; the custom text sits on its own registered row just below.
  page.timeSource =
      rows.Choice(row, kIdGmTimeSource,
                  {"0x10 (Atomic Clock)", "0x20 (GPS)", "0x30 (Terrestrial Radio)", "0x40 (PTP)", "0x50 (NTP)",
                   "0x60 (Hand-Set)", "0x90 (Other)", "0xA0 (Internal Oscillator)", "Custom"});
  row = kept(S::CustomTimeSourceRow, rows.Row());
  rows.Label(row, "Custom GM Time Source:");
  page.customTimeSource = rows.Text(row, kIdGmCustomTimeSource);
  row = rows.Row();
  rows.Label(row, "Steps Removed:");
  page.stepsRemoved = rows.Text(row, kIdGmStepsRemoved);
  row = kept(S::TimeScaleRow, rows.Row());
  rows.Label(row, "Time Scale:");
  page.timeScale = rows.Choice(row, kIdGmTimeScale, {"Arbitrary", "PTP"});
  row = kept(S::TimeTraceableRow, rows.Row());
  page.timeTraceable = rows.CheckBox(row, kIdGmTimeTraceable, "Time Traceable");
  row = kept(S::FrequencyTraceableRow, rows.Row());
  page.frequencyTraceable = rows.CheckBox(row, kIdGmFrequencyTraceable, "Frequency Traceable");
  // The separator sets the BMCA override apart from the announced quality values.
  rows.Separator();
  row = rows.Row();
  page.ignoreBmca = rows.CheckBox(row, kIdGmIgnoreBmca, "Ignore BMCA (Always Master)");
}

// The frame-rate choice and its reset share one line in a vertical column. The custom-rate row
// sits under them in the same column and is registered as CustomFrameRateRow, so it can be hidden
// while the label stays in place.
void KRTRCUnitGroupDialog::CreateSmptePage(PageRowBuilder& rows) {
  SmptePage& page = smptePage;
  wxWindow* panel = rows.Panel();
  wxBoxSizer* row = rows.Row();
  rows.Label(row, "System Frame Rate:");
  auto* column = new wxBoxSizer(wxVERTICAL);
  row->Add(column, 1, wxALIGN_CENTER_VERTICAL, 0);
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  column->Add(line, 0, wxEXPAND, 0);
  page.frameRate =
      rows.Choice(line, kIdFrameRate, {"23.976 Hz", "24 Hz", "25 Hz", "29.97 Hz", "50 Hz", "59.94 Hz", "Custom"});
  rows.ResetButton(line)->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadSmptePage, this);
  auto* customRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(customRow, 0, wxEXPAND, 0);
  ptpRows[size_t(PtpShown::CustomFrameRateRow)] = customRow;
  page.customFrameRate = rows.Text(customRow, kIdCustomFrameRate);
  rows.Unit(customRow, "Hz");

  row = rows.Row();
  rows.Label(row, "Master Locking Status:");
  // Each item is labelled with its own index, 0 to 4, so the selection read into the form equals
  // the status number.
  page.lockingStatus = rows.Choice(row, kIdLockingStatus,
                                   {"0: Not in use", "1: Free Run", "2: Cold Locking", "3: Warm Locking", "4: Locked"});
  row = rows.Row();
  rows.Label(row, "Time Address Flags:");
  auto* stack = new wxBoxSizer(wxVERTICAL);
  row->Add(stack, 0, wxALIGN_CENTER_VERTICAL, 0);
  page.dropFrame = StackedBox(panel, stack, kIdDropFrame, "Drop Frame");
  page.colorFrame = StackedBox(panel, stack, kIdColorFrame, "Color Frame Indication");
  row = rows.Row();
  rows.Label(row, "Current Local Offset:");
  SignedField(rows, row, kIdLocalOffsetSign, kIdLocalOffset, page.localOffsetSign, page.localOffset);
  rows.Unit(row, "sec");
  row = rows.Row();
  rows.Label(row, "Daily Jam Time:");
  page.dailyJamTime = rows.Text(row, kIdDailyJamTime);
  // The value counts steps of ten minutes; for example, 3 stands for 30 minutes.
  rows.Unit(row, "x 10 min");
  row = rows.Row();
  rows.Label(row, "Daylight Saving:");
  stack = new wxBoxSizer(wxVERTICAL);
  row->Add(stack, 0, wxALIGN_CENTER_VERTICAL, 0);
  page.daylightSavingCurrent = StackedBox(panel, stack, kIdDaylightSavingCurrent, "Current");
  page.daylightSavingNext = StackedBox(panel, stack, kIdDaylightSavingNext, "Next Discontinuity");
  page.daylightSavingPrevious = StackedBox(panel, stack, kIdDaylightSavingPrevious, "Previous Daily Jam Time");
}

// Builds the always-present grandmaster and network inaccuracy rows and a note row first. Two
// blocks follow, each registered in ptpRows: one holding the 2017 note and the ATOI check box, and
// one holding the alternate-offset rows.
void KRTRCUnitGroupDialog::CreatePowerProfilePage(PageRowBuilder& rows) {
  PowerPage& page = powerPage;
  wxWindow* panel = rows.Panel();
  wxSizer* pageSizer = pageSizers[kPagePTPC37238];
  wxBoxSizer* row = rows.Row();
  // The label is narrowed to 185 pixels so that the 15-pixel "0x" prefix fits before the text.
  rows.Label(row, "Grandmaster ID:", 185);
  rows.Unit(row, "0x", 15);
  page.grandmasterId = rows.Text(row, kIdGrandmasterId);
  rows.ResetButton(row)->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadPowerProfilePage, this);
  row = rows.Row();
  rows.Label(row, "Network Time Inaccuracy:");
  page.timeInaccuracy = rows.Text(row, kIdTimeInaccuracy);
  rows.Unit(row, "ns");

  // The note takes proportion 1, so it fills what is left of its row.
  const auto note = [panel](wxSizer* into, const char* text) {
    auto* label = new wxStaticText(panel, wxID_STATIC, wxGetTranslation(text));
    into->Add(label, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  };
  // Note rows are built by hand rather than with rows.Row(), so they go straight into the page
  // sizer with their own borders.
  row = new wxBoxSizer(wxHORIZONTAL);
  pageSizer->Add(row, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 5);
  note(row, "GM Time Incaccuracy will be deduced from GM Clock Accuracy (see PTP Quality).");
  // The spacer keeps the note row at the height of a text row.
  row->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 0);

  auto* block2017 = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(block2017, 0, wxEXPAND, 0);
  ptpRows[size_t(PtpShown::C37Block2017)] = block2017;
  row = new wxBoxSizer(wxHORIZONTAL);
  block2017->Add(row, 0, wxEXPAND | wxBOTTOM | wxLEFT | wxRIGHT, 5);
  note(row, "Total Time Inaccuracy will be the sum of Network and GM Time Inaccuracy.");
  row = new wxBoxSizer(wxHORIZONTAL);
  block2017->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  page.includeAtoi = rows.CheckBox(row, kIdAlternateTimeOffset, "Include Alternate Time Offset Indicator");

  auto* offsetBlock = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(offsetBlock, 0, wxEXPAND, 0);
  ptpRows[size_t(PtpShown::C37AlternateOffsetBlock)] = offsetBlock;
  // A separate builder puts the offset rows into offsetBlock; it is given no image callback.
  PageRowBuilder offsetRows(
      panel, offsetBlock, [this](wxTextCtrl* field) { BindFilteredField(field); }, nullptr);
  row = offsetRows.Row();
  offsetRows.Label(row, "Alternate Time Offset:");
  SignedField(offsetRows, row, kIdAlternateOffsetSign, kIdAlternateOffset, page.alternateOffsetSign,
              page.alternateOffset);
  offsetRows.Unit(row, "sec");
  row = offsetRows.Row();
  offsetRows.Label(row, "Alternate Time Scale Name:");
  // The time scale name is capped at 4 characters.
  page.alternateTimeScaleName = LimitedText(offsetRows, row, kIdAlternateTimeScaleName, 4);
}

// Loaders.

void KRTRCUnitGroupDialog::LoadPtpQualityPage(wxMouseEvent& event) {
  // The scope spans the whole load. Per the handler comment below, its end does the showing and
  // hiding, so visibility follows the values just loaded.
  LoadScope load(*this);
  PtpQualityPage& page = qualityPage;
  // The view combines the stored PTP parameters with the first unit's MAC, which gives the own
  // clock identity.
  const PtpQualityView view = ViewPtpQuality(workingGroup->GetPTPParams()->GetValues(), FirstUnitMac(*workingGroup));
  SetStoredText(*page.gmClockStratumV1, view.gmClockStratumV1);
  SetStoredText(*page.gmClockVarianceV1, view.gmClockVarianceV1);
  // Only the clock identifier arrives as UTF-8 and needs converting.
  SetStoredText(*page.gmClockIdentifierV1, wxString::FromUTF8(view.gmClockIdentifierV1));
  page.gmIsPreferredV1->SetValue(view.gmIsPreferredV1);
  SetStoredText(*page.priority1, view.priority1);
  SetStoredText(*page.clockClass, view.clockClass);
  SelectItem(*page.accuracy, view.accuracyItem);
  SetStoredText(*page.clockVariance, view.clockVariance);
  SetStoredText(*page.priority2, view.priority2);
  SetStoredText(*page.stepsRemoved, view.stepsRemoved);
  SelectItem(*page.gmClockIdChoice, view.gmClockIdItem);
  SetStoredText(*page.gmClockId, view.gmClockId);
  SelectItem(*page.parentClockIdChoice, view.parentClockIdItem);
  SetStoredText(*page.parentClockId, view.parentClockId);
  SelectItem(*page.timeSource, view.timeSourceItem);
  SetStoredText(*page.customTimeSource, view.customTimeSource);
  SelectItem(*page.timeScale, view.timeScaleItem);
  page.timeTraceable->SetValue(view.timeTraceable);
  page.frequencyTraceable->SetValue(view.frequencyTraceable);
  page.ignoreBmca->SetValue(view.ignoreBmca);
  // Skip lets the mouse-up go on to the default handling after the reload.
  event.Skip();
}

void KRTRCUnitGroupDialog::LoadPowerProfilePage(wxMouseEvent& event) {
  LoadScope load(*this);
  PowerPage& page = powerPage;
  const PtpC37238View view = ViewPtpC37238(workingGroup->GetPTPProfileParams()->GetValues());
  SetStoredText(*page.grandmasterId, view.grandmasterId);
  // The box is only set when the view asks for it; otherwise it keeps its current state.
  if (view.setIncludeAtoi) page.includeAtoi->SetValue(view.includeAtoi);
  SetStoredText(*page.timeInaccuracy, view.timeInaccuracy);
  SelectItem(*page.alternateOffsetSign, view.alternateOffsetSignItem);
  SetStoredText(*page.alternateOffset, view.alternateOffset);
  SetStoredText(*page.alternateTimeScaleName, wxString::FromUTF8(view.alternateTimeScaleName));
  // Skip passes the click on to the default handling, as in the other loaders.
  event.Skip();
}

void KRTRCUnitGroupDialog::LoadSmptePage(wxMouseEvent& event) {
  LoadScope load(*this);
  SmptePage& page = smptePage;
  const PtpSmpteView view = ViewPtpSmpte(workingGroup->GetPTPProfileParams()->GetValues());
  SelectItem(*page.frameRate, view.frameRateItem);
  SetStoredText(*page.customFrameRate, view.customFrameRate);
  SelectItem(*page.lockingStatus, view.lockingStatusItem);
  page.dropFrame->SetValue(view.dropFrame);
  page.colorFrame->SetValue(view.colorFrame);
  SelectItem(*page.localOffsetSign, view.localOffsetSignItem);
  SetStoredText(*page.localOffset, view.localOffset);
  SetStoredText(*page.dailyJamTime, view.dailyJamTime);
  page.daylightSavingCurrent->SetValue(view.daylightSavingCurrent);
  page.daylightSavingNext->SetValue(view.daylightSavingNext);
  page.daylightSavingPrevious->SetValue(view.daylightSavingPrevious);
  // Skip passes the click on to the default handling, as in the other loaders.
  event.Skip();
}

// Handlers that only show and hide: the scope's end does it.

void KRTRCUnitGroupDialog::OnGmClockIdChoice(wxCommandEvent& event) {
  // Creating and then ending the scope is the whole job: its end updates what is shown for the new
  // selection.
  LoadScope load(*this);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnParentClockIdChoice(wxCommandEvent& event) {
  LoadScope load(*this);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnGmTimeSourceChoice(wxCommandEvent& event) {
  // As with the clock ID choices, ending the scope shows or hides the custom time-source row.
  LoadScope load(*this);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnFrameRateChoice(wxCommandEvent& event) {
  // Ending the scope updates whether the custom frame-rate row is shown.
  LoadScope load(*this);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnAlternateTimeOffsetCheck(wxCommandEvent& event) {
  // Ending the scope updates what is shown after the ATOI box changes.
  LoadScope load(*this);
  event.Skip();
}
