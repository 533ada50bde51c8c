#pragma once
// The decisions of the service preferences' User Database page: what a row
// shows, which controls are enabled, what Save and Delete check and do.
// Names and passwords are model bytes (UTF-8 as typed, cut to 16 bytes).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "prefs/ServicePreferencesIds.h"
#include "prefs/ServiceWorkingCopy.h"

enum class UserPageMode { View = 0, Add = 1, Edit = 2 };

constexpr size_t kMaxPublicUsers = 10;

// "Administrator", "Default User", "Info User", "Guest User"; "Invalid
// User" for any other role.
std::string UserRoleText(int32_t role);

// The Type choice offers roles 0 to 2 by their index; any other role shows
// no entry (-1).
int TypeChoiceIndex(int32_t role);

struct UserRowTexts {
  std::string name;  // model bytes
  std::string type;
  std::string privateMark;  // "X" or one blank
};
UserRowTexts UserRow(const KRTRemoteUser& user);

struct UserPageEnables {
  bool name = false;     // "Name:" and its field
  bool type = false;     // "Type:" and the choice
  bool details = false;  // "Private", both passwords with their labels, OK, Cancel
  bool list = false;
  bool add = false;
  bool edit = false;  // also Delete
  bool import = true;
  bool exportUsers = false;
};
// `selectedIsLoginUser`: the selected row's user has the login user's name
// (never with an anonymous login): an administrator cannot change their own
// type.
UserPageEnables ComputeUserPageEnables(UserPageMode mode, bool rowSelected, bool selectedIsLoginUser, size_t rowCount);

// The fields at Save.
struct UserForm {
  std::string name;
  std::string password;
  std::string confirmation;
  int typeIndex = -1;  // -1: no entry chosen
  bool privateFlag = false;
};

size_t CountPublicUsers(const UserList& users);

// The service's users travel in one settings message, which carries at most
// `room` of them (ConfigurationUserRoom): "Too many users:\nat most <room>
// users fit into\nthe service's settings.", or, with no room at all, that
// its interfaces fill them.
std::string TooManyUsersText(size_t room);

// A refusal of Save and the control that holds what it refuses (an id of
// ServicePreferencesIds), which the page turns to before its box.
struct UserRefusal {
  std::string text;
  int field = 0;
};

// The first refusal of Save (title "Stop"), in the page's order; none when
// the fields may be saved. A new user past `room` users is refused last.
std::optional<UserRefusal> CheckSaveUser(UserPageMode mode, const UserForm& form, const UserList& users, size_t room);
// Appends the new user (add mode) or changes the selected one (edit mode:
// never its name; with no type chosen its stored role stays).
void SaveUser(UserPageMode mode, const UserForm& form, UserList& users, size_t selected);

// Delete refuses a user in use ("Stop"); otherwise it asks ("Attention").
std::optional<std::string> CheckDeleteUser(const KRTRemoteUser& user);
std::string DeleteUserQuestion(const KRTRemoteUser& user);
