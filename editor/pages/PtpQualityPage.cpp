/*
 * Builds, fills and reads the PTP Quality page. Build makes a PTPv1 block and a PTPv2 block, kept
 * in PtpShownParts as QualityV1Block and QualityBlock. It then adds rows outside both blocks for
 * the clock IDs, time source, steps removed, time scale, traceability and BMCA, keeping several of
 * those rows and the two custom ID texts for the rules too. Load fills the controls from a view of
 * the stored PTP values and FirstUnitMac of the group, and Read writes them to a PtpQualityForm.
 * Selections hands the rules the three choices whose change opens a LoadScope.
 */
#include "editor/pages/PtpQualityPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "editor/FieldAccess.h"
#include "editor/FieldLabels.h"
#include "editor/PageRowBuilder.h"
#include "editor/ProfileDefaults.h"
#include "editor/PtpFieldText.h"
#include "editor/PtpForm.h"
#include "editor/PtpPageViews.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/pages/PtpPageParts.h"
#include "editor/pages/PtpShownParts.h"
#include "model/KRTPTPParams.h"
#include "model/KRTUnitGroup.h"

namespace {

using Fit = PageRowBuilder::Fit;

}  // namespace

void PtpQualityPage::Build(PageRowBuilder& rows) {
  using S = PtpShown;
  wxWindow* panel = rows.Panel();

  auto* v1Block = new wxBoxSizer(wxVERTICAL);
  // The block is kept before it is added. The order does not matter, because Keep only stores the
  // pointer.
  shown.Keep(S::QualityV1Block, v1Block);
  rows.Sizer()->Add(v1Block, 0, wxEXPAND, 0);
  // Rows from v1 go into v1Block, so hiding the block hides all four V1 rows.
  PageRowBuilder v1 = RowsOn(panel, v1Block);
  wxBoxSizer* row = v1.Row();
  v1.Label(row, kGmClockStratumV1Label);
  // The stratum shares its id with the "GM Clock ID:" choice; a text raises
  // no choice event.
  gmClockStratumV1 = LimitedText(v1, row, kIdGmClockStratumV1, 3);
  // The V1 and V2 blocks each get a reset button on their first row, so one shows whichever block
  // is visible.
  BindReset(*v1.ResetButton(row));
  row = v1.Row();
  v1.Label(row, kGmClockVarianceLabel);
  gmClockVarianceV1 = LimitedText(v1, row, kIdGmClockVarianceV1, 5);
  row = v1.Row();
  v1.Label(row, "GM Clock Identifier:");
  gmClockIdentifierV1 = LimitedText(v1, row, kIdGmClockIdentifierV1, 4);
  row = v1.Row();
  gmIsPreferredV1 = v1.CheckBox(row, kIdGmIsPreferredV1, "GM Is Preferred");

  auto* v2Block = new wxBoxSizer(wxVERTICAL);
  shown.Keep(S::QualityBlock, v2Block);
  rows.Sizer()->Add(v2Block, 0, wxEXPAND, 0);
  PageRowBuilder v2 = RowsOn(panel, v2Block);
  row = v2.Row();
  v2.Label(row, kGmPriority1Label);
  priority1 = v2.Text(row, kIdGmPriority1);
  BindReset(*v2.ResetButton(row));
  row = v2.Row();
  v2.Label(row, kGmClockClassLabel);
  clockClass = v2.Text(row, kIdGmClockClass);
  row = v2.Row();
  v2.Label(row, kGmClockAccuracyLabel);
  // The position of each entry is its item. Read turns the selected position into a value with
  // PtpAccuracyFromItem, and WriteProfileDefaults selects by position, so reordering this list
  // changes what each item means.
  accuracy = v2.Choice(row, kIdGmClockAccuracy,
                       {"0x20 (<= 25ns)", "0x21 (<= 100ns)", "0x22 (<= 250ns)", "0x23 (<= 1us)", "0x24 (<= 2.5us)",
                        "0x25 (<= 10us)", "0x26 (<= 25us)", "0x27 (<= 100us)", "0x28 (<= 250us)", "0x29 (<= 1ms)",
                        "0x2A (<= 2.5ms)", "0x2B (<= 10ms)", "0x2C (<= 25ms)", "0x2D (<= 100ms)", "0x2E (<= 250ms)",
                        "0x2F (<= 1s)", "0x30 (<= 10s)", "0x31 (> 10s)", "0xFE (Unknown)"});
  row = v2.Row();
  v2.Label(row, kGmClockVarianceLabel);
  clockVariance = v2.Text(row, kIdGmClockVariance);
  row = v2.Row();
  v2.Label(row, kGmPriority2Label);
  priority2 = v2.Text(row, kIdGmPriority2);

  // The rows from here on go straight into the page sizer, outside both blocks, so neither block's
  // visibility hides them.
  row = rows.Row();
  rows.Label(row, kGmClockIdLabel);
  wxBoxSizer* column = rows.Column(row);
  // The choice and its text are stacked in one column. Item 0, "Own Clock ID", is the one Read
  // treats as not custom.
  gmClockIdChoice = rows.ColumnChoice(column, kIdGmClockId, {"Own Clock ID", "Custom"});
  gmClockIdChoice->Bind(wxEVT_CHOICE, &PtpQualityPage::OnShowingChoice, this);
  gmClockId = rows.ColumnText(column, kIdGmClockIdText, Fit::Centre);
  // Only the text is kept, as a window, so it can be hidden while the choice beside it stays.
  shown.Keep(S::CustomGmText, gmClockId);
  // Keep returns the row it stores, so the same row is kept and filled in one step.
  row = shown.Keep(S::ParentRow, rows.Row());
  rows.Label(row, "Parent Clock ID:");
  column = rows.Column(row);
  parentClockIdChoice = rows.ColumnChoice(column, kIdParentClockId, {"Own Clock ID", "Custom"});
  parentClockIdChoice->Bind(wxEVT_CHOICE, &PtpQualityPage::OnShowingChoice, this);
  parentClockId = rows.ColumnText(column, kIdParentClockIdText, Fit::Centre);
  shown.Keep(S::CustomParentText, parentClockId);
  row = shown.Keep(S::TimeSourceRow, rows.Row());
  rows.Label(row, kGmTimeSourceLabel);
  timeSource = rows.Choice(row, kIdGmTimeSource,
                           {"0x10 (Atomic Clock)", "0x20 (GPS)", "0x30 (Terrestrial Radio)", "0x40 (PTP)", "0x50 (NTP)",
                            "0x60 (Hand-Set)", "0x90 (Other)", "0xA0 (Internal Oscillator)", "Custom"});
  // The time source is one of the three selections the rules read. Its custom text sits on its own
  // kept row below.
  timeSource->Bind(wxEVT_CHOICE, &PtpQualityPage::OnShowingChoice, this);
  row = shown.Keep(S::CustomTimeSourceRow, rows.Row());
  rows.Label(row, kCustomTimeSourceLabel);
  customTimeSource = rows.Text(row, kIdGmCustomTimeSource);
  row = rows.Row();
  rows.Label(row, kStepsRemovedLabel);
  stepsRemoved = rows.Text(row, kIdGmStepsRemoved);
  row = shown.Keep(S::TimeScaleRow, rows.Row());
  rows.Label(row, kTimeScaleLabel);
  timeScale = rows.Choice(row, kIdGmTimeScale, {"Arbitrary", "PTP"});
  row = shown.Keep(S::TimeTraceableRow, rows.Row());
  timeTraceable = rows.CheckBox(row, kIdGmTimeTraceable, "Time Traceable");
  row = shown.Keep(S::FrequencyTraceableRow, rows.Row());
  frequencyTraceable = rows.CheckBox(row, kIdGmFrequencyTraceable, "Frequency Traceable");
  // The separator sets the BMCA box apart from the announced values above it.
  rows.Separator();
  row = rows.Row();
  ignoreBmca = rows.CheckBox(row, kIdGmIgnoreBmca, "Ignore BMCA (Always Master)");
}

void PtpQualityPage::Load() {
  // The scope lasts for the whole of Load, so its end follows every control being set.
  LoadScope load(host);
  const KRTUnitGroup& group = host.WorkingGroup();
  const PtpQualityView view = ViewPtpQuality(group.GetPTPParams()->GetValues(), FirstUnitMac(group));
  SetStoredText(*gmClockStratumV1, view.gmClockStratumV1);
  SetStoredText(*gmClockVarianceV1, view.gmClockVarianceV1);
  SetStoredText(*gmClockIdentifierV1, wxString::FromUTF8(view.gmClockIdentifierV1));
  // The check boxes are set directly, with no stored-text helper.
  gmIsPreferredV1->SetValue(view.gmIsPreferredV1);
  SetStoredText(*priority1, view.priority1);
  SetStoredText(*clockClass, view.clockClass);
  SelectItem(*accuracy, view.accuracyItem);
  SetStoredText(*clockVariance, view.clockVariance);
  SetStoredText(*priority2, view.priority2);
  SetStoredText(*stepsRemoved, view.stepsRemoved);
  SelectItem(*gmClockIdChoice, view.gmClockIdItem);
  SetStoredText(*gmClockId, view.gmClockId);
  SelectItem(*parentClockIdChoice, view.parentClockIdItem);
  SetStoredText(*parentClockId, view.parentClockId);
  SelectItem(*timeSource, view.timeSourceItem);
  SetStoredText(*customTimeSource, view.customTimeSource);
  SelectItem(*timeScale, view.timeScaleItem);
  timeTraceable->SetValue(view.timeTraceable);
  frequencyTraceable->SetValue(view.frequencyTraceable);
  ignoreBmca->SetValue(view.ignoreBmca);
}

void PtpQualityPage::Read(PtpQualityForm& form) const {
  // The stored values are read once and passed as the fallback for accuracy, time source and time
  // scale.
  const KRTPTPParamsValues stored = host.WorkingGroup().GetPTPParams()->GetValues();
  form.gmClockStratumV1 = FieldText(*gmClockStratumV1);
  form.gmClockVarianceV1 = FieldText(*gmClockVarianceV1);
  form.gmClockIdentifierV1 = FieldText(*gmClockIdentifierV1);
  form.gmIsPreferredV1 = gmIsPreferredV1->GetValue();
  form.priority1 = FieldText(*priority1);
  form.clockClass = FieldText(*clockClass);
  form.clockAccuracy = PtpAccuracyFromItem(accuracy->GetSelection(), stored.clockAccuracy);
  form.clockVariance = FieldText(*clockVariance);
  form.priority2 = FieldText(*priority2);
  form.stepsRemoved = FieldText(*stepsRemoved);
  // As the rules show the texts: custom unless "Own Clock ID" is selected.
  form.customGmClockId = gmClockIdChoice->GetSelection() != 0;
  form.gmClockId = FieldText(*gmClockId);
  // The same rule applies to the parent ID. A selection of -1 (none) is not 0, so it also counts
  // as custom.
  form.customParentClockId = parentClockIdChoice->GetSelection() != 0;
  form.parentClockId = FieldText(*parentClockId);
  // SelectionOr supplies the stored choice when the time source has no usable selection.
  form.timeSourceChoice = SelectionOr(*timeSource, stored.timeSourceChoice);
  form.customTimeSource = FieldText(*customTimeSource);
  form.timeScale = SelectionOr(*timeScale, stored.timeScale);
  form.timeTraceable = timeTraceable->GetValue();
  form.frequencyTraceable = frequencyTraceable->GetValue();
  form.ignoreBmca = ignoreBmca->GetValue();
}

PtpQualityPage::Choices PtpQualityPage::Selections() const {
  // The values follow the field order of Choices: grandmaster ID, parent ID, time source. Each is
  // -1 when nothing is selected.
  return {gmClockIdChoice->GetSelection(), parentClockIdChoice->GetSelection(), timeSource->GetSelection()};
}

// Only the values the defaults carry are written. Fields the defaults leave empty keep what the
// user entered.
void PtpQualityPage::WriteProfileDefaults(const ProfileDefaults& d) {
  if (d.priority1) SetFieldText(*priority1, DecimalText(*d.priority1));
  if (d.clockClass) SetFieldText(*clockClass, DecimalText(*d.clockClass));
  // accuracyItem is a position in the accuracy list, not an accuracy value.
  if (d.accuracyItem) SelectItem(*accuracy, *d.accuracyItem);
  if (d.clockVariance) SetFieldText(*clockVariance, DecimalText(*d.clockVariance));
  if (d.priority2) SetFieldText(*priority2, DecimalText(*d.priority2));
}

void PtpQualityPage::OnShowingChoice(wxCommandEvent& event) {
  // Skip runs inside the scope, and the scope ends when the handler returns.
  LoadScope load(host);
  event.Skip();
}
