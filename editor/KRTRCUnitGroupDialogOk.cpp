// The OK of the editor: the pages read into the form, the form checked
// against a snapshot of the service, the working group written. No model
// lock is held while a message box is up.
#include <wx/intl.h>

#include "common/DialogShell.h"
#include "common/MessageBoxes.h"
#include "editor/FormReading.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/ProfileQuestions.h"
#include "editor/ServiceSnapshot.h"
#include "editor/UnitGroupFormCheck.h"
#include "editor/UnitGroupFormSave.h"
#include "link/ConnectionAccess.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace {

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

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
  if (form.main.protocol != protocol) mainPage.SelectNetworkProtocol(form.main.protocol);
  if (refused) {
    ShowFailure(*refused);
    return;  // the answers given are asked again on the next OK
  }
  // The service may have gone while the editor was open, or while one of
  // the questions was: the group is no longer any service's to change.
  if (!IsLoggedIn(connection)) {
    ShowServiceGoneBox(GoneWhile::kEditing, connection);
    EndModal(wxID_CANCEL);
    return;
  }
  // The connection's lock comes before the group's.
  const std::string owner = LoginOwner(connection);
  SaveUnitGroupForm(form, check.keys, owner, *workingGroup);
  EndModal(wxID_OK);
  event.Skip();
}

void KRTRCUnitGroupDialog::ShowFailure(const FormFailure& failure) {
  TurnToField(*notebook, *this, failure.field);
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
  mainPage.Read(form.main);
  specialPage.Read(form.special);
  // A page never built is one of a kind the form does not save (the pages of
  // the chosen mode are built when the mode shows them) or one its settings
  // never showed (PTP ULB without a Controller, PTP Security without
  // security): checks and save never read its part of the form.
  if (ntpPage.IsBuilt()) ntpPage.Read(form.ntp);
  if (ptpPage.IsBuilt()) ptpPage.Read(form.ptp);
  if (securityPage.IsBuilt()) form.security = securityPage.Read();
  if (ulbPage.IsBuilt()) ulbPage.Read(form.ulb);
  return form;
}
