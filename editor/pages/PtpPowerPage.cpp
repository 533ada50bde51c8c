/*
 * Builds, fills and reads the C37.238 power-profile page. Build lays the rows out and gives the
 * 2017 block and the alternate-offset block to the shared PtpShownParts, where the PTP rules show
 * or hide them. Load copies a view of the stored profile values into the controls, and Read copies
 * the controls out to a PtpC37238Form. Ticking the ATOI box opens a LoadScope the same way Load
 * does.
 */
#include "editor/pages/PtpPowerPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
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

void PtpPowerPage::Build(PageRowBuilder& rows) {
  wxWindow* panel = rows.Panel();
  wxSizer* pageSizer = rows.Sizer();
  wxBoxSizer* row = rows.Row();
  // The 185-wide label and a 15-wide "0x" unit put before the text mark the grandmaster ID as
  // hexadecimal.
  rows.Label(row, kGrandmasterIdLabel, 185);
  rows.Unit(row, "0x", 15);
  grandmasterId = rows.Text(row, kIdGrandmasterId);
  // The page's one reset button sits on this first row.
  BindReset(*rows.ResetButton(row));
  row = rows.Row();
  rows.Label(row, kTimeInaccuracyLabel);
  timeInaccuracy = rows.Text(row, kIdTimeInaccuracy);
  rows.Unit(row, "ns");

  // Each note is a translated label with proportion 1, so it takes the row's spare width, centred
  // vertically with a 5-pixel border.
  const auto note = [panel](wxSizer* into, const char* text) {
    auto* label = new krtStaticText(panel, wxID_STATIC, wxGetTranslation(text));
    into->Add(label, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  };
  row = new wxBoxSizer(wxHORIZONTAL);
  pageSizer->Add(row, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 5);
  note(row, "GM Time Incaccuracy will be deduced from GM Clock Accuracy (see PTP Quality).");
  // A spacer 0 wide and 33 tall keeps the note row at least 33 pixels high.
  row->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 0);

  auto* block2017 = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(block2017, 0, wxEXPAND, 0);
  // Every row added to block2017 below is shown or hidden with it as one part.
  shown.Keep(PtpShown::C37Block2017, block2017);
  row = new wxBoxSizer(wxHORIZONTAL);
  block2017->Add(row, 0, wxEXPAND | wxBOTTOM | wxLEFT | wxRIGHT, 5);
  note(row, "Total Time Inaccuracy will be the sum of Network and GM Time Inaccuracy.");
  row = new wxBoxSizer(wxHORIZONTAL);
  block2017->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  includeAtoi = rows.CheckBox(row, kIdAlternateTimeOffset, "Include Alternate Time Offset Indicator");
  // A toggle has to reach the rules at once, because the box decides whether the offset block is
  // shown.
  includeAtoi->Bind(wxEVT_CHECKBOX, &PtpPowerPage::OnIncludeAtoiCheck, this);

  auto* offsetBlock = new wxBoxSizer(wxVERTICAL);
  pageSizer->Add(offsetBlock, 0, wxEXPAND, 0);
  shown.Keep(PtpShown::C37AlternateOffsetBlock, offsetBlock);
  // Rows from this builder go into offsetBlock rather than the page sizer, so hiding the block
  // hides them too.
  PageRowBuilder offsetRows = RowsOn(panel, offsetBlock);
  row = offsetRows.Row();
  offsetRows.Label(row, kAlternateOffsetLabel);
  // SignedField is the only place that hands out alternateOffsetSign and alternateOffset, and Load
  // and Read dereference both.
  SignedField(offsetRows, row, kIdAlternateOffsetSign, kIdAlternateOffset, alternateOffsetSign, alternateOffset);
  offsetRows.Unit(row, "sec");
  row = offsetRows.Row();
  offsetRows.Label(row, "Alternate Time Scale Name:");
  alternateTimeScaleName = LimitedText(offsetRows, row, kIdAlternateTimeScaleName, 4);
}

void PtpPowerPage::Load() {
  // The scope lasts for the whole of Load, so its end comes after every control is set.
  LoadScope load(host);
  const PtpC37238View view = ViewPtpC37238(host.WorkingGroup().GetPTPProfileParams()->GetValues());
  SetStoredText(*grandmasterId, view.grandmasterId);
  // The box keeps its current state unless the view says to set it.
  if (view.setIncludeAtoi) includeAtoi->SetValue(view.includeAtoi);
  SetStoredText(*timeInaccuracy, view.timeInaccuracy);
  SelectItem(*alternateOffsetSign, view.alternateOffsetSignItem);
  SetStoredText(*alternateOffset, view.alternateOffset);
  SetStoredText(*alternateTimeScaleName, wxString::FromUTF8(view.alternateTimeScaleName));
}

void PtpPowerPage::Read(PtpC37238Form& form) const {
  form.grandmasterId = FieldText(*grandmasterId);
  form.timeInaccuracy = FieldText(*timeInaccuracy);
  // The sign is kept as the raw selection index, which is -1 when nothing is selected. Unlike the
  // SMPTE choices, it has no fallback to a stored value.
  form.alternateOffsetSign = alternateOffsetSign->GetSelection();
  form.alternateOffset = FieldText(*alternateOffset);
  form.alternateTimeScaleName = FieldText(*alternateTimeScaleName);
  form.includeAtoi = includeAtoi->GetValue();
}

// This reads the live box, so the rules see a state that has not been saved yet.
bool PtpPowerPage::IncludesAtoi() const { return includeAtoi->GetValue(); }

// The box only shows and hides: the scope's end does it.
void PtpPowerPage::OnIncludeAtoiCheck(wxCommandEvent& event) {
  LoadScope load(host);
  // Skip lets the event go on to any other handler after the scope has ended.
  event.Skip();
}
