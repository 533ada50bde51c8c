// The User Database page of the service preferences: the list of the
// working copy's users, adding, editing and deleting one.
#include <wx/krtWx.h>

#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/ServiceFieldText.h"

namespace {

// Searching from -1 for the selected state gives the first selected item, or -1 when none is.
long SelectedRow(const wxListCtrl* list) { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

}  // namespace

long KRTRCDaemonPreferencesDialog::SelectedUserRow() const {
  const long row = SelectedRow(userList);
  // Clamped to the working copy: a selected row with no user behind it counts as none, e.g. row 5
  // with 3 users gives -1.
  return row >= 0 && size_t(row) < copy.users.size() ? row : -1;
}

void KRTRCDaemonPreferencesDialog::UpdateUserPage(bool refill) {
  // Taken before the refill so the same row can be selected again afterwards.
  const long noted = SelectedUserRow();
  if (refill) {
    std::vector<ShownListRows::Row> rows;
    rows.reserve(copy.users.size());
    for (const KRTRef<KRTRemoteUser>& user : copy.users) {
      const UserRowTexts texts = UserRow(*user);
      rows.push_back({ToDisplayText(texts.name), texts.type, texts.privateMark});
    }
    // Freeze and Thaw keep the list from repainting between emptying and refilling.
    userList->Freeze();
    shownUsers.Show(*userList, rows);
    SelectAfterRefill(userList, noted);
    userList->Thaw();
    // The fields follow the selected row, as its selection would show it.
    const long selected = SelectedUserRow();
    if (selected >= 0) ShowUser(selected);
  }
  ShowUserEnables();
}

// Recomputes every control's enabled state from the mode, the selection, whether the selected user
// is the one logged in, and the user count.
void KRTRCDaemonPreferencesDialog::ShowUserEnables() {
  const long row = SelectedUserRow();
  std::string loginName;
  const bool isLoginUser =
      row >= 0 && connection && GetLoginName(connection, &loginName) && copy.users[size_t(row)]->GetName() == loginName;
  const UserPageEnables on = ComputeUserPageEnables(userPageMode, row >= 0, isLoginUser, copy.users.size());
  // Enable is called only when the state differs, so unchanged controls get no enable calls.
  auto enable = [](wxWindow* control, bool state) {
    if (control->IsEnabled() != state) control->Enable(state);
  };
  auto enableImage = [](krtModernButton* button, bool state) {
    if (button->IsButtonEnabled() != state) button->Enable(state);
  };
  enable(userNameLabel, on.name);
  enable(userNameField, on.name);
  enable(userTypeLabel, on.type);
  enable(userTypeChoice, on.type);
  for (wxWindow* control : {static_cast<wxWindow*>(userPrivateBox), static_cast<wxWindow*>(passwordLabel),
                            static_cast<wxWindow*>(passwordField), static_cast<wxWindow*>(confirmationLabel),
                            static_cast<wxWindow*>(confirmationField), static_cast<wxWindow*>(saveUserButton),
                            static_cast<wxWindow*>(cancelUserButton)})
    enable(control, on.details);
  enable(userList, on.list);
  enableImage(addUserButton, on.add);
  enableImage(editUserButton, on.edit);
  // Delete shares the edit button's state.
  enableImage(deleteUserButton, on.edit);
  enableImage(importUsersButton, on.import);
  enableImage(exportUsersButton, on.exportUsers);
}

void KRTRCDaemonPreferencesDialog::ShowUser(long row) {
  const KRTRemoteUser& user = *copy.users[size_t(row)];
  // The user stays locked while its fields are read.
  KRTLock hold(&user);
  userNameField->SetValue(ToDisplayText(user.GetName()));
  userTypeChoice->SetSelection(TypeChoiceIndex(user.GetRole()));
  userPrivateBox->SetValue(user.GetPrivate() != 0);
  passwordField->SetValue(ToDisplayText(user.GetPassword()));
  // The confirmation gets the stored password too, so both fields start equal.
  confirmationField->SetValue(ToDisplayText(user.GetPassword()));
}

void KRTRCDaemonPreferencesDialog::OnUserSelected(wxListEvent& event) {
  event.Skip();
  // While `refilling` is set, the selection change comes from the refill, not from the user, and
  // is ignored.
  if (refilling) return;
  const long row = SelectedUserRow();
  if (row >= 0) ShowUser(row);
  ShowUserEnables();
}

void KRTRCDaemonPreferencesDialog::OnAddUser(wxMouseEvent& event) {
  // Add starts from empty fields, the info-user type and no private mark; the list is not
  // refilled.
  userNameField->Clear();
  passwordField->Clear();
  confirmationField->Clear();
  userTypeChoice->SetSelection(kKRTRoleInfoUser);
  userPrivateBox->SetValue(false);
  userPageMode = UserPageMode::Add;
  UpdateUserPage(false);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnEditUser(wxMouseEvent& event) {
  userPageMode = UserPageMode::Edit;
  UpdateUserPage(false);
  event.Skip();
}

// The typed fields keep their text.
void KRTRCDaemonPreferencesDialog::OnCancelUser(wxCommandEvent& event) {
  userPageMode = UserPageMode::View;
  UpdateUserPage(false);
  event.Skip();
}

UserForm KRTRCDaemonPreferencesDialog::ReadUserForm() const {
  UserForm form;
  // Each text is cut to the 16 bytes of a user record field.
  form.name = ToModelText(userNameField->GetValue(), kUserTextBytes);
  form.password = ToModelText(passwordField->GetValue(), kUserTextBytes);
  form.confirmation = ToModelText(confirmationField->GetValue(), kUserTextBytes);
  form.typeIndex = userTypeChoice->GetSelection();
  form.privateFlag = userPrivateBox->GetValue();
  return form;
}

void KRTRCDaemonPreferencesDialog::OnSaveUser(wxCommandEvent& event) {
  const UserForm form = ReadUserForm();
  // Only an added user needs free room; SIZE_MAX leaves no limit for editing.
  const size_t room = userPageMode == UserPageMode::Add ? UserRoom() : SIZE_MAX;
  if (const std::optional<std::string> problem = CheckSaveUser(userPageMode, form, copy.users, room)) {
    ShowErrorBox(this, wxString::FromUTF8(*problem), "Stop");
    return;
  }
  const long row = SelectedUserRow();
  // With no row selected, the working copy's size is passed as the row.
  SaveUser(userPageMode, form, copy.users, row >= 0 ? size_t(row) : copy.users.size());
  userPageMode = UserPageMode::View;
  UpdateUserPage(true);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnDeleteUser(wxMouseEvent& event) {
  event.Skip();
  const long row = SelectedUserRow();
  if (row < 0) return;
  // A held reference, so that after the question the same user can be found again by identity.
  const KRTRef<KRTRemoteUser> user = copy.users[size_t(row)];
  if (const std::optional<std::string> refusal = CheckDeleteUser(*user)) {
    ShowErrorBox(this, wxString::FromUTF8(*refusal), "Stop");
    return;
  }
  // Declining the question leaves the users as they were.
  if (!AskQuestion(this, wxString::FromUTF8(DeleteUserQuestion(*user)), "Attention")) return;
  // The list may have been refilled while the question was open.
  if (size_t(row) >= copy.users.size() || copy.users[size_t(row)].get() != user.get()) return;
  copy.users.erase(copy.users.begin() + row);
  UpdateUserPage(true);
}
