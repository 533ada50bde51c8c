/*
 * Builds the General page's controls and keeps the working copy in step with them: each check box
 * and port field writes its own member of the copy as it changes, so Load only has to show the
 * copy. The announcements box also turns the two UDP port rows on or off through
 * ApplyAnnouncementRule, which both its handler and Load call. PortTexts hands the raw field texts
 * to the dialog's OK check, which can refuse a text that the port handlers left unsaved.
 */
#include "prefs/pages/ServiceGeneralPage.h"

#include <wx/intl.h>
#include <wx/krtWx.h>

#include "common/PortText.h"
#include "prefs/ServiceFieldText.h"
#include "prefs/ServiceWorkingCopy.h"
#include "prefs/pages/ServicePageRows.h"

void ServiceGeneralPage::Build(ServicePageRows& rows) {
  anonymousLoginBox = rows.Check(kAnonymousLoginId, _("Anonymous Login (Disable User Authentication)"));
  rows.Separator();
  announcementsBox = rows.Check(kAnnouncementsId, _("Send Daemon Information periodically (UDP Broadcast)"));
  udpSourcePortField = rows.LabelledField(_(kUdpSourcePortLabel), kUdpSourcePortId, 0, &udpSourcePortLabel);
  udpDestinationPortField =
      rows.LabelledField(_(kUdpDestinationPortLabel), kUdpDestinationPortId, 0, &udpDestinationPortLabel);
  rows.Separator();
  tcpPortField = rows.LabelledField(_(kTcpPortLabel), kTcpPortId, 0, &tcpPortLabel);

  // The copy keeps the flag as 1 or 0, not as a bool.
  anonymousLoginBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    Copy().anonymousLogin = anonymousLoginBox->GetValue() ? 1 : 0;
    event.Skip();
  });
  announcementsBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    ApplyAnnouncementRule();
    event.Skip();
  });
  // The three ports share one handler shape; the member pointer picks which field of the copy each
  // one writes.
  BindPort(*udpSourcePortField, &ServiceWorkingCopy::udpSourcePort);
  BindPort(*udpDestinationPortField, &ServiceWorkingCopy::udpDestinationPort);
  BindPort(*tcpPortField, &ServiceWorkingCopy::tcpPort);
}

// A text that is no port leaves the member as it was: OK reads the field
// again and refuses it.
void ServiceGeneralPage::BindPort(krtTextCtrl& field, uint16_t ServiceWorkingCopy::*port) {
  // The digit filter acts only when a key is released, so the text handler below can still see a
  // text that the filter has not yet cleaned.
  FilterWhileTyped(field, InputFilter::Digits);
  // The whole field is parsed again on each change, and value_or keeps the copy's previous port
  // whenever ParsePortText gives nothing.
  field.Bind(wxEVT_TEXT, [this, &field, port](wxCommandEvent& event) {
    uint16_t& value = Copy().*port;
    value = ParsePortText(Utf8Of(field)).value_or(value);
    event.Skip();
  });
}

void ServiceGeneralPage::ApplyAnnouncementRule() {
  Copy().announcements = announcementsBox->GetValue() ? 1 : 0;
  for (wxWindow* control :
       {static_cast<wxWindow*>(udpSourcePortLabel), static_cast<wxWindow*>(udpSourcePortField),
        static_cast<wxWindow*>(udpDestinationPortLabel), static_cast<wxWindow*>(udpDestinationPortField)})
    control->Enable(Copy().announcements != 0);
}

void ServiceGeneralPage::Load() {
  const ServiceWorkingCopy& copy = Copy();
  anonymousLoginBox->SetValue(copy.anonymousLogin != 0);
  announcementsBox->SetValue(copy.announcements != 0);
  // The box's state is written back into the copy here, and the UDP rows get their enable state,
  // without relying on a checkbox event from SetValue.
  ApplyAnnouncementRule();
  // SetValue, unlike ChangeValue, raises wxEVT_TEXT, so the port handler parses the shown number
  // and stores the same value again.
  udpSourcePortField->SetValue(wxString::Format("%u", unsigned(copy.udpSourcePort)));
  udpDestinationPortField->SetValue(wxString::Format("%u", unsigned(copy.udpDestinationPort)));
  tcpPortField->SetValue(wxString::Format("%u", unsigned(copy.tcpPort)));
}

ServicePortTexts ServiceGeneralPage::PortTexts() const {
  // The braces fill the members in declaration order: UDP source, UDP destination, then TCP.
  return {Utf8Of(*udpSourcePortField), Utf8Of(*udpDestinationPortField), Utf8Of(*tcpPortField)};
}
