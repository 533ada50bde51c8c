/*
 * Implements the User Database page's decisions as plain functions over the working copy's user
 * list. These cover the row texts, which controls are on in each mode, the checks of Save in their
 * order, the change Save makes, and the guard and question of Delete. SaveUser checks only the
 * mode and the selected index, not the fields.
 */
#include "prefs/UserPage.h"

#include "common/FieldName.h"
#include "model/Utf8Text.h"
#include "prefs/ServiceFieldText.h"

namespace {

// How a name stands in a message.
std::string ShownName(const std::string& name) { return ModelTextToUtf8(name); }

}  // namespace

std::string UserRoleText(int32_t role) {
  switch (role) {
    case kKRTRoleAdministrator: return "Administrator";
    case kKRTRoleDefaultUser: return "Default User";
    case kKRTRoleInfoUser: return "Info User";
    case kKRTRoleGuestUser: return "Guest User";
    default: return "Invalid User";
  }
}

// A guest user's role lies above kKRTRoleInfoUser, so it shows no entry in the choice, like an
// invalid role.
int TypeChoiceIndex(int32_t role) { return role >= 0 && role <= kKRTRoleInfoUser ? int(role) : -1; }

UserRowTexts UserRow(const KRTRemoteUser& user) {
  // The row's three fields are read under the user's own lock.
  KRTLock hold(&user);
  return {user.GetName(), UserRoleText(user.GetRole()), user.GetPrivate() ? "X" : " "};
}

UserPageEnables ComputeUserPageEnables(UserPageMode mode, bool rowSelected, bool selectedIsLoginUser, size_t rowCount) {
  UserPageEnables on;
  const bool view = mode == UserPageMode::View;
  on.name = mode == UserPageMode::Add;
  on.type = on.name || (mode == UserPageMode::Edit && rowSelected && !selectedIsLoginUser);
  on.details = !view;
  // The list and the Add and Edit buttons work only in view mode, while the detail fields work
  // only in add or edit mode.
  on.list = view;
  on.add = view;
  on.edit = view && rowSelected;
  // Import stays on in every mode, while export needs at least one row.
  on.import = true;
  on.exportUsers = rowCount > 0;
  return on;
}

size_t CountPublicUsers(const UserList& users) {
  size_t count = 0;
  for (const KRTRef<KRTRemoteUser>& user : users)
    if (!user->GetPrivate()) ++count;
  return count;
}

std::string TooManyUsersText(size_t room) {
  if (room == 0) return "Too many network interfaces:\nthe service's settings have\nno room for a user.";
  return "Too many users:\nat most " + std::to_string(room) + (room == 1 ? " user fits" : " users fit") +
         " into\nthe service's settings.";
}

std::optional<UserRefusal> CheckSaveUser(UserPageMode mode, const UserForm& form, const UserList& users, size_t room) {
  using Ids = ServicePreferencesIds;
  // Name, password and confirmation are checked first, in field order. Edit mode stops after
  // these, because its name is fixed and it adds no user.
  if (form.name.empty()) return UserRefusal{"User may not be blank.", Ids::kUserNameId};
  if (form.password.empty())
    return UserRefusal{FieldNameOf(kPasswordLabel) + " may not be blank.", Ids::kUserPasswordId};
  // The password stands as typed; its confirmation is typed again.
  if (form.confirmation != form.password) return UserRefusal{"Passwords do not match.", Ids::kUserConfirmationId};
  if (mode != UserPageMode::Add) return std::nullopt;
  // Only a public user counts: checking Private is the way past the limit.
  if (!form.privateFlag && CountPublicUsers(users) >= kMaxPublicUsers)
    return UserRefusal{"Maximum number of\npublic users reached.", Ids::kUserPrivateId};
  // Names are compared as exact bytes, so two names that differ only in case both pass.
  for (const KRTRef<KRTRemoteUser>& user : users)
    if (user->GetName() == form.name)
      return UserRefusal{"User " + ShownName(form.name) + " already exists.", Ids::kUserNameId};
  // No field can make room; the new user's name says which one is refused.
  if (users.size() >= room) return UserRefusal{TooManyUsersText(room), Ids::kUserNameId};
  return std::nullopt;
}

void SaveUser(UserPageMode mode, const UserForm& form, UserList& users, size_t selected) {
  if (mode == UserPageMode::Add) {
    // With no type chosen, a new user gets kKRTRoleInfoUser.
    const int32_t role = form.typeIndex >= 0 ? form.typeIndex : kKRTRoleInfoUser;
    users.push_back(
        KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser(form.name, role, form.privateFlag ? 1 : 0, form.password, 0)));
    return;
  }
  // View mode or a selection past the list's end changes nothing.
  if (mode != UserPageMode::Edit || selected >= users.size()) return;
  KRTRemoteUser& user = *users[selected];
  if (form.typeIndex >= 0) user.SetRole(form.typeIndex);
  user.SetPrivate(form.privateFlag ? 1 : 0);
  // The password is always replaced, even when it was typed the same.
  user.SetPassword(form.password);
}

std::optional<std::string> CheckDeleteUser(const KRTRemoteUser& user) {
  if (user.GetInUse()) return "User " + ShownName(user.GetName()) + " is logged in\nand can not be deleted.";
  return std::nullopt;
}

std::string DeleteUserQuestion(const KRTRemoteUser& user) {
  return "Do you really want to\ndelete user " + ShownName(user.GetName()) + "?";
}
