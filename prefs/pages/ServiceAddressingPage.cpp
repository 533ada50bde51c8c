/*
 * Builds the Addressing page's nine limit fields and keeps them tied to the working copy. Each
 * text change parses the field into its limit object, and Load writes each limit's text back into
 * its field.
 */
#include "prefs/pages/ServiceAddressingPage.h"

#include <wx/intl.h>
#include <wx/krtWx.h>

#include "prefs/ServiceFieldText.h"
#include "prefs/pages/ServicePageRows.h"

void ServiceAddressingPage::Build(ServicePageRows& rows) {
  // 45 characters take the longest IPv6 text (an IPv4 tail included).
  static const unsigned long kMaxLength[3] = {17, 15, 45};
  // Field i takes the length and filter of its family, i / 3. For example, limit 4, the default
  // IPv4, gets 15 characters and the IPv4 filter.
  static const InputFilter kFilters[3] = {InputFilter::Mac, InputFilter::IPv4, InputFilter::IPv6};
  for (int i = 0; i < kLimitCount; ++i) {
    krtStaticText* label = nullptr;
    krtTextCtrl* field =
        rows.LabelledField(wxGetTranslation(kLimitLabels[i]), kFirstLimitId + i, kMaxLength[i / 3], &label);
    limitFields[size_t(i)] = field;
    // A separator follows the MAC and IPv4 maximums, which sets the three families apart.
    if (i == kMaxMacLimit || i == kMaxIPv4Limit) rows.Separator();
    FilterWhileTyped(*field, kFilters[i / 3]);
    field->Bind(wxEVT_TEXT, [this, field, i](wxCommandEvent& event) {
      ParseLimitText(Utf8Of(*field), *Copy().limits[size_t(i)]);
      // Skip lets other handlers see the text event as well.
      event.Skip();
    });
  }
}

void ServiceAddressingPage::Load() {
  for (int i = 0; i < kLimitCount; ++i)
    limitFields[size_t(i)]->SetValue(wxString::FromUTF8(LimitText(*Copy().limits[size_t(i)])));
}
