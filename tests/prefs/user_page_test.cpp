// The User Database page's decisions: row texts, enable states, Save and
// Delete.
#include <gtest/gtest.h>

#include "prefs/UserPage.h"

namespace user_page_test {
namespace {

using UserRef = KRTRef<KRTRemoteUser>;

UserRef User(const char* name, int32_t role, bool isPrivate, uint8_t inUse = 0) {
  return UserRef::Adopt(new KRTRemoteUser(name, role, isPrivate ? 1 : 0, "pw", inUse));
}

UserList PublicUsers(size_t count) {
  UserList users;
  for (size_t i = 0; i < count; ++i) users.push_back(User(("user" + std::to_string(i)).c_str(), 2, false));
  return users;
}

UserForm Form(const char* name, bool isPrivate = false, int type = 2) {
  UserForm form;
  form.name = name;
  form.password = form.confirmation = "secret";
  form.privateFlag = isPrivate;
  form.typeIndex = type;
  return form;
}

TEST(UserPage, RowsAndRoles) {
  EXPECT_EQ(UserRoleText(0), "Administrator");
  EXPECT_EQ(UserRoleText(3), "Guest User");
  EXPECT_EQ(UserRoleText(4), "Invalid User");
  EXPECT_EQ(UserRoleText(-1), "Invalid User");
  const UserRowTexts row = UserRow(*User("ann", 1, true));
  EXPECT_EQ(row.name, "ann");
  EXPECT_EQ(row.type, "Default User");
  EXPECT_EQ(row.privateMark, "X");
  EXPECT_EQ(UserRow(*User("bo", 2, false)).privateMark, " ");
  // The Type choice has no Guest User: a role-3 user shows no entry.
  EXPECT_EQ(TypeChoiceIndex(2), 2);
  EXPECT_EQ(TypeChoiceIndex(3), -1);
}

TEST(UserPage, EnableStates) {
  using M = UserPageMode;
  struct Case {
    M mode;
    bool selected, loginUser;
    size_t rows;
    bool name, type, details, list, add, edit, exportUsers;
  };
  const Case cases[] = {
      {M::View, true, false, 3, false, false, false, true, true, true, true},
      {M::View, false, false, 0, false, false, false, true, true, false, false},
      {M::Add, true, false, 3, true, true, true, false, false, false, true},
      {M::Edit, true, false, 3, false, true, true, false, false, false, true},
      {M::Edit, true, true, 3, false, false, true, false, false, false, true},  // own type stays
  };
  for (const Case& c : cases) {
    const UserPageEnables on = ComputeUserPageEnables(c.mode, c.selected, c.loginUser, c.rows);
    EXPECT_EQ(on.name, c.name);
    EXPECT_EQ(on.type, c.type);
    EXPECT_EQ(on.details, c.details);
    EXPECT_EQ(on.list, c.list);
    EXPECT_EQ(on.add, c.add);
    EXPECT_EQ(on.edit, c.edit);
    EXPECT_TRUE(on.import);
    EXPECT_EQ(on.exportUsers, c.exportUsers);
  }
}

// The text of a refusal and the field it turns to; "" and 0 for none.
struct Refused {
  std::string text;
  int field = 0;
};
Refused RefusalOf(const std::optional<UserRefusal>& refusal) {
  return refusal ? Refused{refusal->text, refusal->field} : Refused{};
}

using Ids = ServicePreferencesIds;

// Each refusal names the field whose change lets the user through.
TEST(UserPage, SaveChecksInOrder) {
  using M = UserPageMode;
  UserList users = PublicUsers(10);
  users.push_back(User("Ann", 1, true));
  struct Case {
    M mode;
    UserForm form;
    const char* problem;  // "": none
    int field;
  };
  UserForm blankName = Form("");
  blankName.password.clear();
  UserForm blankPassword = Form("x");
  blankPassword.password.clear();
  UserForm mismatch = Form("x");
  mismatch.confirmation = "secreT";
  const Case cases[] = {
      {M::Add, blankName, "User may not be blank.", Ids::kUserNameId},
      {M::Add, blankPassword, "Password may not be blank.", Ids::kUserPasswordId},
      {M::Edit, blankPassword, "Password may not be blank.", Ids::kUserPasswordId},
      {M::Add, mismatch, "Passwords do not match.", Ids::kUserConfirmationId},
      // the 11th public user
      {M::Add, Form("new"), "Maximum number of\npublic users reached.", Ids::kUserPrivateId},
      {M::Add, Form("new", true), "", 0},  // a private one is fine
      {M::Add, Form("Ann", true), "User Ann already exists.", Ids::kUserNameId},
      {M::Add, Form("ann", true), "", 0},    // case differs
      {M::Edit, Form("Ann", false), "", 0},  // private to public is not limited
  };
  constexpr size_t kRoom = 777;
  for (const Case& c : cases) {
    const Refused refused = RefusalOf(CheckSaveUser(c.mode, c.form, users, kRoom));
    EXPECT_EQ(refused.text, c.problem) << c.form.name;
    EXPECT_EQ(refused.field, c.field) << c.form.name;
  }

  users.erase(users.begin());  // one public user fewer
  EXPECT_EQ(CheckSaveUser(M::Add, Form("new"), users, kRoom), std::nullopt);
}

// The settings message carries the users: a new one past its room is
// refused, saying how many fit; an edit adds none.
TEST(UserPage, AddStopsAtTheRoomOfTheSettingsMessage) {
  using M = UserPageMode;
  UserList users;
  for (int i = 0; i < 3; ++i) users.push_back(User(("u" + std::to_string(i)).c_str(), 1, true));
  const struct {
    M mode;
    size_t room;
    const char* problem;  // "": none
  } cases[] = {
      {M::Add, 4, ""},
      {M::Add, 3, "Too many users:\nat most 3 users fit into\nthe service's settings."},
      {M::Add, 1, "Too many users:\nat most 1 user fits into\nthe service's settings."},
      {M::Add, 0, "Too many network interfaces:\nthe service's settings have\nno room for a user."},
      {M::Edit, 3, ""},
  };
  for (const auto& c : cases) {
    const Refused refused = RefusalOf(CheckSaveUser(c.mode, Form("new", true), users, c.room));
    EXPECT_EQ(refused.text, c.problem) << c.room;
    // No field makes room: the new user's name is the one refused.
    EXPECT_EQ(refused.field, *c.problem ? int(Ids::kUserNameId) : 0) << c.room;
  }
  // The name's own refusal comes first.
  EXPECT_EQ(RefusalOf(CheckSaveUser(M::Add, Form("u1", true), users, 3)).text, "User u1 already exists.");
}

TEST(UserPage, SaveAddsOrEdits) {
  UserList users;
  users.push_back(User("guest", 3, false));
  SaveUser(UserPageMode::Add, Form("zed", true, 0), users, 0);
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[1]->GetName(), "zed");
  EXPECT_EQ(users[1]->GetRole(), 0);
  EXPECT_EQ(users[1]->GetPrivate(), 1);
  EXPECT_EQ(users[1]->GetPassword(), "secret");
  EXPECT_EQ(users[1]->GetInUse(), 0);

  // A role-3 user edited while no type is chosen keeps its role; the rest saves.
  UserForm edit = Form("ignored", true, -1);
  edit.password = edit.confirmation = "changed";
  SaveUser(UserPageMode::Edit, edit, users, 0);
  EXPECT_EQ(users[0]->GetName(), "guest");
  EXPECT_EQ(users[0]->GetRole(), 3);
  EXPECT_EQ(users[0]->GetPrivate(), 1);
  EXPECT_EQ(users[0]->GetPassword(), "changed");
  edit.typeIndex = 1;
  SaveUser(UserPageMode::Edit, edit, users, 0);
  EXPECT_EQ(users[0]->GetRole(), 1);
}

TEST(UserPage, DeleteRefusesAUserInUse) {
  EXPECT_EQ(CheckDeleteUser(*User("bob", 1, false, 1)), "User bob is logged in\nand can not be deleted.");
  EXPECT_EQ(CheckDeleteUser(*User("bob", 1, false, 0)), std::nullopt);
  EXPECT_EQ(DeleteUserQuestion(*User("bob", 1, false)), "Do you really want to\ndelete user bob?");
}

}  // namespace
}  // namespace user_page_test
