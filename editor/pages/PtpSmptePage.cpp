/*
 * Builds, fills and reads the PTP SMPTE page. Build stacks the frame-rate choice and a custom
 * frame-rate row in one column, keeping that row in PtpShownParts as CustomFrameRateRow. It then
 * adds rows for locking status, time address flags, local offset, daily jam time and daylight
 * saving. Load fills the controls from a view of the stored profile values, Read writes them to a
 * PtpSmpteForm, and FrameRateItem gives the rules the live selection. Changing the frame rate
 * opens a LoadScope.
 */
#include "editor/pages/PtpSmptePage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "editor/FieldAccess.h"
#include "editor/FieldLabels.h"
#include "editor/PageRowBuilder.h"
#include "editor/PtpForm.h"
#include "editor/PtpPageViews.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/pages/PtpPageParts.h"
#include "editor/pages/PtpShownParts.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTUnitGroup.h"

void PtpSmptePage::Build(PageRowBuilder& rows) {
  wxWindow* panel = rows.Panel();
  wxBoxSizer* row = rows.Row();
  rows.Label(row, kFrameRateLabel);
  // The column has proportion 1 and holds the choice line and the custom row under one label.
  auto* column = new wxBoxSizer(wxVERTICAL);
  row->Add(column, 1, wxALIGN_CENTER_VERTICAL, 0);
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  column->Add(line, 0, wxEXPAND, 0);
  frameRate =
      rows.Choice(line, kIdFrameRate, {"23.976 Hz", "24 Hz", "25 Hz", "29.97 Hz", "50 Hz", "59.94 Hz", "Custom"});
  frameRate->Bind(wxEVT_CHOICE, &PtpSmptePage::OnFrameRateChoice, this);
  // The reset button sits on the choice's line, so it stays visible when the custom row is hidden.
  BindReset(*rows.ResetButton(line));
  auto* customRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(customRow, 0, wxEXPAND, 0);
  // Only the custom row is kept, so hiding it leaves the frame-rate choice in place.
  shown.Keep(PtpShown::CustomFrameRateRow, customRow);
  customFrameRate = rows.Text(customRow, kIdCustomFrameRate);
  rows.Unit(customRow, "Hz");

  row = rows.Row();
  rows.Label(row, kLockingStatusLabel);
  // Each item's position equals the status number in its label, from 0 to 4.
  lockingStatus = rows.Choice(row, kIdLockingStatus,
                              {"0: Not in use", "1: Free Run", "2: Cold Locking", "3: Warm Locking", "4: Locked"});
  row = rows.Row();
  rows.Label(row, "Time Address Flags:");
  auto* stack = new wxBoxSizer(wxVERTICAL);
  row->Add(stack, 0, wxALIGN_CENTER_VERTICAL, 0);
  // StackedBox puts each check box in the vertical stack to the right of the row label.
  dropFrame = StackedBox(panel, stack, kIdDropFrame, "Drop Frame");
  colorFrame = StackedBox(panel, stack, kIdColorFrame, "Color Frame Indication");
  row = rows.Row();
  rows.Label(row, kLocalOffsetLabel);
  SignedField(rows, row, kIdLocalOffsetSign, kIdLocalOffset, localOffsetSign, localOffset);
  rows.Unit(row, "sec");
  row = rows.Row();
  rows.Label(row, kDailyJamTimeLabel);
  dailyJamTime = rows.Text(row, kIdDailyJamTime);
  // The value counts tens of minutes, so 6 stands for 60 minutes.
  rows.Unit(row, "x 10 min");
  row = rows.Row();
  rows.Label(row, "Daylight Saving:");
  stack = new wxBoxSizer(wxVERTICAL);
  row->Add(stack, 0, wxALIGN_CENTER_VERTICAL, 0);
  daylightSavingCurrent = StackedBox(panel, stack, kIdDaylightSavingCurrent, "Current");
  daylightSavingNext = StackedBox(panel, stack, kIdDaylightSavingNext, "Next Discontinuity");
  daylightSavingPrevious = StackedBox(panel, stack, kIdDaylightSavingPrevious, "Previous Daily Jam Time");
}

void PtpSmptePage::Load() {
  // The scope lasts for the whole of Load, so its end follows every control being set.
  LoadScope load(host);
  const PtpSmpteView view = ViewPtpSmpte(host.WorkingGroup().GetPTPProfileParams()->GetValues());
  SelectItem(*frameRate, view.frameRateItem);
  SetStoredText(*customFrameRate, view.customFrameRate);
  SelectItem(*lockingStatus, view.lockingStatusItem);
  dropFrame->SetValue(view.dropFrame);
  colorFrame->SetValue(view.colorFrame);
  SelectItem(*localOffsetSign, view.localOffsetSignItem);
  SetStoredText(*localOffset, view.localOffset);
  SetStoredText(*dailyJamTime, view.dailyJamTime);
  daylightSavingCurrent->SetValue(view.daylightSavingCurrent);
  daylightSavingNext->SetValue(view.daylightSavingNext);
  daylightSavingPrevious->SetValue(view.daylightSavingPrevious);
}

// Read on OK: a choice without a selection takes the stored value.
void PtpSmptePage::Read(PtpSmpteForm& form) const {
  const KRTPTPProfileValues stored = host.WorkingGroup().GetPTPProfileParams()->GetValues();
  // With no usable selection, the stored systemFrameRate is used.
  form.frameRate = SelectionOr(*frameRate, stored.systemFrameRate);
  form.customFrameRate = FieldText(*customFrameRate);
  form.lockingStatus = SelectionOr(*lockingStatus, stored.masterLockingStatus);
  form.dropFrame = dropFrame->GetValue();
  form.colorFrame = colorFrame->GetValue();
  // The sign is the raw selection, -1 when there is none, with no stored fallback.
  form.localOffsetSign = localOffsetSign->GetSelection();
  form.localOffset = FieldText(*localOffset);
  form.dailyJamTime = FieldText(*dailyJamTime);
  form.daylightSavingCurrent = daylightSavingCurrent->GetValue();
  form.daylightSavingNext = daylightSavingNext->GetValue();
  form.daylightSavingPrevious = daylightSavingPrevious->GetValue();
}

// This is the live selection, and it is -1 when nothing is selected.
int PtpSmptePage::FrameRateItem() const { return frameRate->GetSelection(); }

// The choice only shows and hides: the scope's end does it.
void PtpSmptePage::OnFrameRateChoice(wxCommandEvent& event) {
  LoadScope load(host);
  // Skip runs inside the scope, and the scope ends when the handler returns.
  event.Skip();
}
