// The OK of the editor: the pages read into the form, the form checked
// against a snapshot of the service, the working group written. No model
// lock is held while a message box is up.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "common/MessageBoxes.h"
#include "editor/FieldAccess.h"
#include "editor/FormReading.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/ProfileQuestions.h"
#include "editor/ServiceSnapshot.h"
#include "editor/UnitGroupFormCheck.h"
#include "editor/UnitGroupFormSave.h"
#include "link/ConnectionAccess.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace {

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

std::string LoginNameOrAnonymous(const KRTRemoteConnection* connection) {
  std::string name;
  return GetLoginName(connection, &name) ? name : "Anonymous";
}

}  // namespace

void KRTRCUnitGroupDialog::OnOk(wxCommandEvent& event) {
  UnitGroupForm form = ReadForm();
  const ServiceSnapshot service = GatherServiceSnapshot(*ShareDaemon(connection), workingGroup);
  const FormAsk ask = [this](const FormQuestion& question) {
    return AskQuestion(this, FromUtf8(question.text), FromUtf8(question.title));
  };
  const FormCheck check = ValidateUnitGroupForm(form, service, ask);
  if (check.failure) {
    ShowFailure(*check.failure);
    return;  // the dialog stays open, nothing written
  }
  const int protocol = form.main.protocol;
  const std::optional<FormFailure> refused = AskProfileQuestions(form, service, ask);
  // A protocol an answer chose is shown, so that a refusal of its addresses
  // points at fields the user sees.
  if (form.main.protocol != protocol) {
    LoadScope load(*this);
    SelectItem(*mainPage.networkProtocol, form.main.protocol);
    ApplyNetworkProtocol();
  }
  if (refused) {
    ShowFailure(*refused);
    return;  // the answers given are asked again on the next OK
  }
  // The connection's lock comes before the group's.
  const std::string owner = LoginNameOrAnonymous(connection);
  SaveUnitGroupForm(form, check.keys, owner, *workingGroup);
  EndModal(wxID_OK);
  event.Skip();
}

void KRTRCUnitGroupDialog::ShowFailure(const FormFailure& failure) {
  switch (failure.kind) {
    case FailureKind::kInvalidValue:
      ShowInvalidValueError(FromUtf8(failure.value), wxGetTranslation(FromUtf8(failure.label)));
      break;
    case FailureKind::kEqualValues:
      ShowEqualValuesError(wxGetTranslation(FromUtf8(failure.label)), wxGetTranslation(FromUtf8(failure.otherLabel)));
      break;
    case FailureKind::kNoBox: break;
    case FailureKind::kMessage:
      if (failure.icon == FailureIcon::kInformation)
        ShowMessageBox(this, FromUtf8(failure.text), FromUtf8(failure.title));
      else
        ShowErrorBox(this, FromUtf8(failure.text), FromUtf8(failure.title));
      break;
  }
}

void KRTRCUnitGroupDialog::ShowInvalidValueError(const wxString& value, const wxString& label) {
  ::ShowInvalidValueError(this, value, label);
}

void KRTRCUnitGroupDialog::ShowEqualValuesError(const wxString& labelA, const wxString& labelB) {
  ::ShowEqualValuesError(this, labelA, labelB);
}

UnitGroupForm KRTRCUnitGroupDialog::ReadForm() const {
  UnitGroupForm form;
  ReadMainPage(form.main);
  ReadSpecialPage(form.special);
  ReadNtpPage(form.ntp);
  ReadPtpForm(form.ptp);
  form.security = ReadSecurityPage();
  ReadUlbPage(form.ulb);
  return form;
}

void KRTRCUnitGroupDialog::ReadMainPage(MainForm& form) const {
  const MainPage& page = mainPage;
  form.mode = page.simulationMode->GetSelection();
  form.name = FieldText(*page.groupName);
  form.units = FieldText(*page.simulatedUnits);
  form.interfaceSelected = page.networkInterface->GetSelection() != wxNOT_FOUND;
  form.interfaceIndex = InterfaceIndexAt(page.networkInterface->GetSelection());
  form.macCache = page.macCache->GetSelection();
  form.macCacheTimeout = FieldText(*page.macCacheTimeout);
  form.protocol = page.networkProtocol->GetSelection();
  form.firstMac = FieldText(*page.firstMac);
  form.firstIPv4 = FieldText(*page.firstIPv4);
  form.firstIPv6 = FieldText(*page.firstIPv6);
  form.maskBits = FieldText(*page.subnetMask);
  form.prefix = FieldText(*page.networkPrefix);
  form.gateway = page.gateway->GetValue();
  form.gatewayIPv4 = FieldText(*page.gatewayIPv4);
  form.gatewayIPv6 = FieldText(*page.gatewayIPv6);
  form.dscpClass = page.dscp->GetSelection();
  form.dscpAF = page.dscpAf->GetSelection();
  form.dscpCS = page.dscpCs->GetSelection();
  form.customDscp = FieldText(*page.dscpCustom);
  form.ttl = FieldText(*page.ttl);
  form.requestTimeout = FieldText(*page.requestTimeout);
}

void KRTRCUnitGroupDialog::ReadSpecialPage(SpecialForm& form) const {
  const SpecialPage& page = specialPage;
  form.vlan = page.vlanTagging->GetValue();
  form.priority = page.priority->GetSelection();
  form.dropEligible = page.dropEligible->GetSelection();
  form.vlanId = FieldText(*page.vlanId);
  form.ignoreUntagged = page.ignoreUntagged->GetValue();
  form.failure = page.failureSimulation->GetValue();
  form.tbfFrom = FieldText(*page.tbfFrom);
  form.tbfTo = FieldText(*page.tbfTo);
  form.ttrFrom = FieldText(*page.ttrFrom);
  form.ttrTo = FieldText(*page.ttrTo);
  form.date = page.dateSimulation->GetValue();
  // The picked calendar day, taken as a UTC day whatever the time zone.
  const wxDateTime day = page.simulatedDate->GetValue();
  form.simulatedDate = std::nullopt;
  if (day.IsValid()) form.simulatedDate = UtcDaySeconds(day.GetYear(), int(day.GetMonth()) + 1, day.GetDay());
  form.hours = FieldText(*page.hours);
  form.minutes = FieldText(*page.minutes);
  form.leapSecond = page.leapSecond->GetSelection();
}

void KRTRCUnitGroupDialog::ReadNtpPage(NtpForm& form) const {
  const NtpPage& page = ntpPage;
  form.stratum = page.stratum->GetSelection();
  form.precision = page.precision->GetSelection();
  form.rootDelay = FieldText(*page.rootDelay);
  form.rootDispersion = FieldText(*page.rootDispersion);
  form.refIdType = page.refIdType->GetSelection();
  form.refIdClock = page.refIdClock->GetSelection();
  form.refIdText = FieldText(*page.refIdText);
  form.refIdIPv4 = FieldText(*page.refIdIPv4);
  form.refIdHex = FieldText(*page.refIdHash);
  form.sourcePort = page.sourcePort->GetSelection();
  form.customPort = FieldText(*page.customPort);
  form.authentication = page.authentication->GetValue();
  form.keys = FieldText(*page.keys);
  form.clientSimulation = page.clientSimulation->GetValue();
  form.serverIPv4 = FieldText(*page.serverIPv4);
  form.serverIPv6 = FieldText(*page.serverIPv6);
  form.polling = page.polling->GetSelection();
  form.fastSyncInterval = FieldText(*page.fastSyncInterval);
  form.fastSyncDuration = FieldText(*page.fastSyncDuration);
  form.fastSyncPercentage = FieldText(*page.fastSyncPercentage);
  form.fastSyncDefaultInterval = FieldText(*page.fastSyncDefaultInterval);
  form.customInterval = FieldText(*page.customInterval);
  form.keyId = FieldText(*page.keyId);
}

std::optional<uint32_t> KRTRCUnitGroupDialog::InterfaceIndexAt(int item) const {
  if (item < 0) return std::nullopt;
  const KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  KRTLock hold(daemon.get());
  const KRTNetIf* netIf = daemon->GetInterface(size_t(item));
  if (!netIf) return std::nullopt;  // gone since the page was made: the stored index stays
  return uint32_t(netIf->GetIndex());
}
