/*
 * Builds the Statistics page and writes each control into the working copy as it changes. The file
 * check box turns the interval and file-name rows on or off through ApplyFileRule, which its
 * handler and Load both call. The interval is read through ReadIntervalText on every change; the
 * file name is stored whole as UTF-8.
 */
#include "prefs/pages/ServiceStatisticsPage.h"

#include <wx/intl.h>
#include <wx/krtWx.h>
#include <wx/sizer.h>

#include "common/ModelText.h"
#include "prefs/ServiceFieldText.h"
#include "prefs/ServiceWorkingCopy.h"
#include "prefs/pages/ServicePageRows.h"

void ServiceStatisticsPage::Build(ServicePageRows& rows) {
  stdoutBox = rows.Check(kStatisticsStdoutId, _("Print Statistics to stdout every second (-s)"), true);
  rows.Separator();
  fileBox = rows.Check(kStatisticsFileCheckId, _("Print Statistics to file periodically"), true);
  wxBoxSizer* row = rows.NewRow();
  intervalLabel = rows.Label(row, _(kIntervalLabel));
  // The interval field takes at most 4 characters.
  intervalField = rows.Field(row, kStatisticsIntervalId, 4);
  // A width of -1 lets the label take its text's width.
  rows.Label(row, _("sec"), -1);
  fileField = rows.LabelledField(_(kStatisticsFileLabel), kStatisticsFileId, kStatisticsFileBytes, &fileLabel);

  stdoutBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    Copy().statisticsToStdout = stdoutBox->GetValue() ? 1 : 0;
    event.Skip();
  });
  fileBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    ApplyFileRule();
    event.Skip();
  });
  // Only digits stay once a key is released.
  FilterWhileTyped(*intervalField, InputFilter::Digits);
  intervalField->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    // The copy takes whatever ReadIntervalText makes of the text, on every change.
    Copy().statisticsInterval = ReadIntervalText(Utf8Of(*intervalField));
    event.Skip();
  });
  // Kept whole: OK refuses a name longer than its field rather than cut it.
  fileField->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    Copy().statisticsFile = Utf8Of(*fileField);
    event.Skip();
  });
}

void ServiceStatisticsPage::ApplyFileRule() {
  Copy().statisticsToFile = fileBox->GetValue() ? 1 : 0;
  for (wxWindow* control : {static_cast<wxWindow*>(intervalLabel), static_cast<wxWindow*>(intervalField),
                            static_cast<wxWindow*>(fileLabel), static_cast<wxWindow*>(fileField)})
    control->Enable(Copy().statisticsToFile != 0);
}

void ServiceStatisticsPage::Load() {
  const ServiceWorkingCopy& copy = Copy();
  stdoutBox->SetValue(copy.statisticsToStdout != 0);
  fileBox->SetValue(copy.statisticsToFile != 0);
  // The box's state goes back into the copy and the interval and file rows get their matching
  // enables.
  ApplyFileRule();
  // SetValue raises wxEVT_TEXT, so the interval handler reads the shown number back into the copy.
  intervalField->SetValue(wxString::Format("%u", unsigned(copy.statisticsInterval)));
  // Shown without its change event: a name that is no UTF-8 stays the
  // model's bytes until it is edited.
  fileField->ChangeValue(ToDisplayText(copy.statisticsFile));
}
