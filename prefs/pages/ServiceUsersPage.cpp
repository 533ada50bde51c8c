/*
 * Builds the User Database page: editable fields for one user above a list of the copy's users,
 * with add, edit, delete, import and export image buttons. A mode (View, Add or Edit), the
 * selection, whether the selected user is the connection's login user, and the list size decide
 * the enables through ComputeUserPageEnables. Save checks the form with CheckSaveUser before
 * SaveUser changes the copy. Delete checks, asks, and then checks the row again, because a reload
 * can change the copy while the question is open. Show(true) rebuilds the list from the copy and
 * shows the selected user again.
 */
#include "prefs/pages/ServiceUsersPage.h"

#include <wx/intl.h>
#include <wx/krtWx.h>
#include <wx/sizer.h>

#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/ServiceWindows.h"
#include "link/ConnectionAccess.h"
#include "prefs/ServiceFieldText.h"
#include "prefs/pages/ServicePageRows.h"

void ServiceUsersPage::Build(ServicePageRows& rows) {
  nameField = rows.LabelledField(_(kNameLabel), kUserNameId, kUserTextBytes, &nameLabel);
  wxBoxSizer* row = rows.NewRow();
  typeLabel = rows.Label(row, _("Type:"));
  const wxString types[] = {_("Administrator"), _("Default User"), _("Info User")};
  // This choice is created directly because the rows offer no choice helper; its order of items is
  // the index that ReadForm returns as typeIndex.
  typeChoice = new krtChoice(rows.Page(), kUserTypeId, wxDefaultPosition, wxSize(200, 27), 3, types, 0,
                             wxDefaultValidator, "choice");
  typeChoice->SetForegroundColour(LookFrameBlue());
  row->Add(typeChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  privateBox = rows.Check(kUserPrivateId, _("Private"));
  passwordField = rows.LabelledField(_(kPasswordLabel), kUserPasswordId, kUserTextBytes, &passwordLabel, wxTE_PASSWORD);
  confirmationField = rows.LabelledField(_("Confirm Password:"), kUserConfirmationId, kUserTextBytes,
                                         &confirmationLabel, wxTE_PASSWORD);
  const CancelOkButtons buttons = AddInlineOkCancel(rows.Page(), rows.NewRow(), kSaveUserId, kCancelUserId);
  saveButton = buttons.ok;
  cancelButton = buttons.cancel;
  rows.Separator();

  row = rows.NewRow();
  list = rows.List(row, kUserListId);
  list->AppendColumn(_("Name"), wxLIST_FORMAT_LEFT, 130, 1);
  list->AppendColumn(_("Type"), wxLIST_FORMAT_LEFT, 130, 0);
  list->AppendColumn(_("Private"), wxLIST_FORMAT_CENTRE, 110, 0);
  auto* images = new wxBoxSizer(wxVERTICAL);
  row->Add(images, 0, wxALIGN_TOP | wxALL, 2);
  const int centre = wxALIGN_CENTER_HORIZONTAL;
  addButton = rows.ImageButton(images, wxID_ANY, kPlusImage, _("Add User"), centre);
  editButton = rows.ImageButton(images, wxID_ANY, kEditImage, _("Edit User"), centre);
  deleteButton = rows.ImageButton(images, wxID_ANY, kDeleteImage, _("Delete User"), centre);
  importButton = rows.ImageButton(images, wxID_ANY, kLoadImage, _("Import User Database"), centre);
  exportButton = rows.ImageButton(images, wxID_ANY, kExportImage, _("Export User Database"), centre);

  // All three fields are cut to kUserTextBytes while typed, the same limit that ReadForm applies.
  for (krtTextCtrl* field : {nameField, passwordField, confirmationField}) FitWhileTyped(*field, kUserTextBytes);
  list->Bind(wxEVT_LIST_ITEM_SELECTED, &ServiceUsersPage::OnSelected, this);
  saveButton->Bind(wxEVT_BUTTON, &ServiceUsersPage::OnSaveUser, this);
  cancelButton->Bind(wxEVT_BUTTON, &ServiceUsersPage::OnCancelUser, this);
  addButton->Bind(wxEVT_LEFT_UP, &ServiceUsersPage::OnAddUser, this);
  editButton->Bind(wxEVT_LEFT_UP, &ServiceUsersPage::OnEditUser, this);
  deleteButton->Bind(wxEVT_LEFT_UP, &ServiceUsersPage::OnDeleteUser, this);
  importButton->Bind(wxEVT_LEFT_UP, &ServiceUsersPage::OnImportUsers, this);
  exportButton->Bind(wxEVT_LEFT_UP, &ServiceUsersPage::OnExportUsers, this);
}

long ServiceUsersPage::SelectedRow() const {
  const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  return row >= 0 && size_t(row) < Copy().users.size() ? row : -1;
}

void ServiceUsersPage::Show(bool refill) {
  if (refill) {
    // The selection is noted before the refill so that Refill can select the same row again.
    const long noted = SelectedRow();
    std::vector<ShownListRows::Row> rows;
    rows.reserve(Copy().users.size());
    for (const KRTRef<KRTRemoteUser>& user : Copy().users) {
      const UserRowTexts texts = UserRow(*user);
      rows.push_back({ToDisplayText(texts.name), texts.type, texts.privateMark});
    }
    shown.Refill(*list, rows, noted);
    // The fields follow the selected row, as its selection would show it.
    const long selected = SelectedRow();
    if (selected >= 0) ShowUser(selected);
  }
  ShowEnables();
}

void ServiceUsersPage::ShowEnables() {
  const long row = SelectedRow();
  std::string loginName;
  KRTRemoteConnection* connection = host.Connection();
  // Without a selected row, without a connection, or when GetLoginName fails, the selected user
  // does not count as the login user.
  const bool isLoginUser = row >= 0 && connection && GetLoginName(connection, &loginName) &&
                           Copy().users[size_t(row)]->GetName() == loginName;
  // The list size is passed so the enables can depend on how many users there are.
  const UserPageEnables on = ComputeUserPageEnables(mode, row >= 0, isLoginUser, Copy().users.size());
  auto enable = [](wxWindow* control, bool state) {
    // A control's state is changed only when it differs from the wanted one.
    if (control->IsEnabled() != state) control->Enable(state);
  };
  auto enableImage = [](krtModernButton* button, bool state) {
    if (button->IsButtonEnabled() != state) button->Enable(state);
  };
  enable(nameLabel, on.name);
  enable(nameField, on.name);
  enable(typeLabel, on.type);
  enable(typeChoice, on.type);
  for (wxWindow* control : {static_cast<wxWindow*>(privateBox), static_cast<wxWindow*>(passwordLabel),
                            static_cast<wxWindow*>(passwordField), static_cast<wxWindow*>(confirmationLabel),
                            static_cast<wxWindow*>(confirmationField), static_cast<wxWindow*>(saveButton),
                            static_cast<wxWindow*>(cancelButton)})
    enable(control, on.details);
  enable(list, on.list);
  enableImage(addButton, on.add);
  enableImage(editButton, on.edit);
  // Delete has the same enable state as Edit.
  enableImage(deleteButton, on.edit);
  enableImage(importButton, on.import);
  enableImage(exportButton, on.exportUsers);
}

void ServiceUsersPage::ShowUser(long row) {
  const KRTRemoteUser& user = *Copy().users[size_t(row)];
  KRTLock hold(&user);
  nameField->SetValue(ToDisplayText(user.GetName()));
  typeChoice->SetSelection(TypeChoiceIndex(user.GetRole()));
  privateBox->SetValue(user.GetPrivate() != 0);
  // Both fields get the stored password, so they agree until one of them is edited.
  passwordField->SetValue(ToDisplayText(user.GetPassword()));
  confirmationField->SetValue(ToDisplayText(user.GetPassword()));
}

void ServiceUsersPage::OnSelected(wxListEvent& event) {
  event.Skip();
  // Selections made by Refill are skipped; Show(true) shows the user itself once the refill is
  // done.
  if (shown.Refilling()) return;
  const long row = SelectedRow();
  if (row >= 0) ShowUser(row);
  ShowEnables();
}

void ServiceUsersPage::OnAddUser(wxMouseEvent& event) {
  nameField->Clear();
  passwordField->Clear();
  confirmationField->Clear();
  typeChoice->SetSelection(kKRTRoleInfoUser);
  privateBox->SetValue(false);
  mode = UserPageMode::Add;
  // There is no refill: the list keeps its selection while the fields hold the blank form.
  Show(false);
  event.Skip();
}

void ServiceUsersPage::OnEditUser(wxMouseEvent& event) {
  mode = UserPageMode::Edit;
  Show(false);
  event.Skip();
}

// The typed fields keep their text.
void ServiceUsersPage::OnCancelUser(wxCommandEvent& event) {
  mode = UserPageMode::View;
  Show(false);
  event.Skip();
}

UserForm ServiceUsersPage::ReadForm() const {
  UserForm form;
  form.name = ToModelText(nameField->GetValue(), kUserTextBytes);
  form.password = ToModelText(passwordField->GetValue(), kUserTextBytes);
  form.confirmation = ToModelText(confirmationField->GetValue(), kUserTextBytes);
  form.typeIndex = typeChoice->GetSelection();
  form.privateFlag = privateBox->GetValue();
  return form;
}

void ServiceUsersPage::OnSaveUser(wxCommandEvent& event) {
  const UserForm form = ReadForm();
  // Room is checked only when adding; for an edit, SIZE_MAX keeps CheckSaveUser from refusing
  // because of the list's size.
  const size_t room = mode == UserPageMode::Add ? UserRoom() : SIZE_MAX;
  if (const std::optional<UserRefusal> problem = CheckSaveUser(mode, form, Copy().users, room)) {
    // What the user types next replaces what was refused.
    host.TurnToRefusedField(problem->field);
    ShowErrorBox(host.Window(), wxString::FromUTF8(problem->text), "Stop");
    // The mode and the typed text stay, so the user can correct the form and save again.
    return;
  }
  const long row = SelectedRow();
  // With no selected row, the index passed is the list's size, one past its last user.
  SaveUser(mode, form, Copy().users, row >= 0 ? size_t(row) : Copy().users.size());
  mode = UserPageMode::View;
  // The refill puts the saved user into the list and the fields follow the selection again.
  Show(true);
  event.Skip();
}

void ServiceUsersPage::OnDeleteUser(wxMouseEvent& event) {
  event.Skip();
  const long row = SelectedRow();
  if (row < 0) return;
  // This reference keeps the user alive across the modal question and is compared by pointer
  // afterwards.
  const KRTRef<KRTRemoteUser> user = Copy().users[size_t(row)];
  if (const std::optional<std::string> refusal = CheckDeleteUser(*user)) {
    ShowErrorBox(host.Window(), wxString::FromUTF8(*refusal), "Stop");
    return;
  }
  const bool yes = AskQuestion(host.Window(), wxString::FromUTF8(DeleteUserQuestion(*user)), "Attention");
  // A window that no longer serves its service shows the gone box and changes nothing, even after
  // a Yes.
  if (!host.ServesItsService()) return ShowServiceGoneBox(GoneWhile::kQuestion, host.Connection());
  if (!yes) return;
  // The list may have been refilled while the question was open.
  UserList& users = Copy().users;
  // If a reload left fewer users, the size check stops the delete; if the same index now holds
  // another user, the pointer comparison stops it.
  if (size_t(row) >= users.size() || users[size_t(row)].get() != user.get()) return;
  users.erase(users.begin() + row);
  // The refill drops the deleted row, and the enables follow the new selection.
  Show(true);
}
