// The connect dialog's decisions for a login with a user.
#include <gtest/gtest.h>

#include "app/ConnectFailureText.h"
#include "app/LoginPlan.h"
#include "app/RecordKeyNotes.h"

namespace {

LoginForm Form(bool enteredByHand, bool privateChosen) {
  LoginForm form;
  form.enteredByHand = enteredByHand;
  form.privateChosen = privateChosen;
  form.name = "bob";
  form.password = "pw";
  return form;
}

KnownUser User(bool found, bool passwordMatches, bool inUse = false, bool isPrivate = false) {
  return KnownUser{found, passwordMatches, inUse, isPrivate};
}

TEST(LoginPlan, RefusalsComeInTheDialogsOrder) {
  struct Case {
    bool enteredByHand;
    bool privateChosen;
    KnownUser user;
    const char* text;
    const char* title;
    bool passOn;
  };
  const Case cases[] = {
      // Entered by hand: only a known user's wrong password; the OK event stops there.
      {true, false, User(true, false), "Invalid password.\nPlease try again!", "Attention", false},
      {true, true, User(true, false, true, true), "Invalid password.\nPlease try again!", "Attention", false},
      // Discovered: unknown or wrong password before in use.
      {false, false, User(false, false), "Invalid user or password.\nPlease try again!", "Attention", true},
      {false, false, User(true, false, true), "Invalid user or password.\nPlease try again!", "Attention", true},
      {false, true, User(true, true, true), "User already logged in.\n", "Stop", true},
  };
  for (const Case& c : cases) {
    const LoginPlan plan = PlanUserLogin(Form(c.enteredByHand, c.privateChosen), c.user);
    ASSERT_TRUE(plan.refusal) << c.text;
    EXPECT_EQ(plan.refusal->text, c.text);
    EXPECT_EQ(plan.refusal->title, c.title);
    EXPECT_EQ(plan.passOnAfterRefusal, c.passOn) << c.text;
    EXPECT_FALSE(plan.question);
    EXPECT_FALSE(plan.createUser);
  }
}

TEST(LoginPlan, ServiceEnteredByHandTriesAnUnknownNameAsANewUser) {
  const LoginPlan unknown = PlanUserLogin(Form(true, true), User(false, false));
  EXPECT_FALSE(unknown.refusal);
  EXPECT_FALSE(unknown.question);
  EXPECT_TRUE(unknown.createUser);
  EXPECT_EQ(unknown.failureText, UserLoginFailureText());

  // A known user is used as it is, in use or not, private or not.
  const LoginPlan known = PlanUserLogin(Form(true, true), User(true, true, true, false));
  EXPECT_FALSE(known.refusal);
  EXPECT_FALSE(known.question);
  EXPECT_FALSE(known.createUser);
  EXPECT_EQ(known.failureText, UserLoginFailureText());
}

TEST(LoginPlan, DiscoveredServiceAsksAboutPrivateForAPublicUserOnly) {
  const LoginPlan asked = PlanUserLogin(Form(false, true), User(true, true, false, false));
  ASSERT_TRUE(asked.question);
  EXPECT_EQ(asked.question->text, "User is not private.\nContinue anyway?");
  EXPECT_EQ(asked.question->title, "Attention");
  EXPECT_FALSE(asked.createUser);
  EXPECT_EQ(asked.failureText, DiscoveredLoginFailureText());

  EXPECT_FALSE(PlanUserLogin(Form(false, true), User(true, true, false, true)).question);
  EXPECT_FALSE(PlanUserLogin(Form(false, false), User(true, true, false, false)).question);
  EXPECT_FALSE(PlanUserLogin(Form(false, false), User(true, true, false, true)).question);
}

// A record.key that is there but ignored can make the service refuse the
// user: the messages of a failed login and of an unknown announced user say
// so; refusals a key cannot cause do not.
TEST(LoginPlan, IgnoredRecordKeyIsNamedWhereItCanBeTheCause) {
  const std::string reason = "its mode is 0644, it must be 0600 (readable by its owner only)";
  const std::string note = RecordKeyLoginNote(reason);
  auto plan = [&](bool enteredByHand, const KnownUser& user) {
    LoginForm form = Form(enteredByHand, false);
    form.recordKeyIgnored = reason;
    return PlanUserLogin(form, user);
  };
  EXPECT_EQ(plan(true, User(false, false)).failureText, UserLoginFailureText() + note);
  EXPECT_EQ(plan(true, User(true, true)).failureText, UserLoginFailureText() + note);
  EXPECT_EQ(plan(false, User(true, true)).failureText, DiscoveredLoginFailureText() + note);
  EXPECT_EQ(plan(false, User(false, false)).refusal->text, "Invalid user or password.\nPlease try again!" + note);
  EXPECT_EQ(plan(false, User(true, true, true)).refusal->text, "User already logged in.\n");
  EXPECT_EQ(plan(true, User(true, false)).refusal->text, "Invalid password.\nPlease try again!");
}

// The service's user records did not decipher with the record key: where
// "Invalid user or password" would stand, the login says so instead (with
// why record.key is ignored, where it is); a login entered by hand that
// fails says it too. A known user with the right password is not refused.
TEST(LoginPlan, GarbledUserRecordsAreNamedInsteadOfTheUser) {
  const std::string reason = "it is a symbolic link";
  auto plan = [&](bool enteredByHand, const KnownUser& user, const std::string& ignored = "") {
    LoginForm form = Form(enteredByHand, false);
    form.usersGarbled = true;
    form.recordKeyIgnored = ignored;
    return PlanUserLogin(form, user);
  };
  for (const KnownUser& user : {User(false, false), User(true, false)}) {
    const LoginPlan refused = plan(false, user);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->text,
              "The service's user records could not be read\nwith this record key: it differs from the service's.");
    EXPECT_EQ(refused.refusal->title, "Attention");
  }
  EXPECT_EQ(plan(false, User(false, false), reason).refusal->text, GarbledUsersText() + RecordKeyLoginNote(reason));
  EXPECT_FALSE(plan(false, User(true, true)).refusal);
  EXPECT_EQ(plan(true, User(false, false)).failureText, UserLoginFailureText() + "\n" + GarbledUsersText());
}

}  // namespace
