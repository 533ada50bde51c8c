#pragma once
// The connect dialog's decisions for a login with a user, without a window:
// which message refuses it, which question comes first, whether a user is
// made for the attempt, and what a failed connect says.
#include <optional>
#include <string>

// What the form holds, read from its controls.
struct LoginForm {
  bool enteredByHand = false;  // entered by hand or restored, not discovered
  bool privateChosen = false;  // "Private" in the type choice
  std::string name;            // model bytes
  std::string password;        // model bytes
  // Why record.key is not used; empty when it is used or absent.
  std::string recordKeyIgnored;
  // The service's user records did not decipher with the record key: the
  // names and passwords the model holds are noise.
  bool usersGarbled = false;
};

// The user of that name in the service model, as far as the decisions need it.
struct KnownUser {
  bool found = false;
  bool passwordMatches = false;  // byte for byte, case-sensitive
  bool inUse = false;
  bool isPrivate = false;
};

struct LoginMessage {
  std::string text;
  std::string title;
};

struct LoginPlan {
  // Shown when set; the dialog then stays open and nothing is tried.
  std::optional<LoginMessage> refusal;
  // Whether the OK event goes on after the refusal.
  bool passOnAfterRefusal = true;
  // Asked first when set (Yes and No); anything but Yes stops.
  std::optional<LoginMessage> question;
  // A user unknown to the model of a service entered by hand: made for the
  // attempt (role 0, private as chosen) and kept only when the login succeeds.
  bool createUser = false;
  // Shown, titled "Error", when the connect operation fails.
  std::string failureText;
};

// Service entered by hand: a known user needs the right password; an
// unknown name is tried as a new user. Discovered service (whose users were
// announced): the user must exist with that password and not be in use, and
// "Private" for a public user is asked about. While record.key is ignored,
// the messages of a failed login and of an unknown user say so: a key that
// differs from the service's makes both. When the service's user records
// could not be read, an unknown user is refused by saying that instead, and
// a failed login at a service entered by hand says it too.
LoginPlan PlanUserLogin(const LoginForm& form, const KnownUser& user);
