/*
 * Turns the form and the found user into a LoginPlan. One of two branches, chosen by how the
 * service was entered, picks the refusal, question or user creation. The record-key note is then
 * appended where it applies.
 */
#include "app/LoginPlan.h"

#include "app/ConnectFailureText.h"
#include "app/RecordKeyNotes.h"

namespace {

// The refusal lets the OK event go on unless `passOn` is false; only the wrong password at a
// service entered by hand passes false.
LoginPlan Refuse(const std::string& text, const char* title, bool passOn = true) {
  LoginPlan plan;
  plan.refusal = LoginMessage{text, title};
  plan.passOnAfterRefusal = passOn;
  return plan;
}

LoginPlan PlanEnteredByHand(const LoginForm& form, const KnownUser& user) {
  // A known name with the wrong password is refused; an unknown name is tried as a new user.
  if (user.found && !user.passwordMatches) return Refuse("Invalid password.\nPlease try again!", "Attention", false);
  LoginPlan plan;
  plan.createUser = !user.found;
  plan.failureText = UserLoginFailureText();
  if (form.usersGarbled) plan.failureText += "\n" + GarbledUsersText();
  return plan;
}

LoginPlan PlanDiscovered(const LoginForm& form, const KnownUser& user) {
  if (!user.found || !user.passwordMatches) {
    // Unreadable user records replace the plain invalid-login message, since no name can match.
    if (form.usersGarbled) return Refuse(GarbledUsersText(), "Attention");
    return Refuse("Invalid user or password.\nPlease try again!", "Attention");
  }
  if (user.inUse) return Refuse("User already logged in.\n", "Stop");
  LoginPlan plan;
  if (form.privateChosen && !user.isPrivate)
    plan.question = LoginMessage{"User is not private.\nContinue anyway?", "Attention"};
  plan.failureText = DiscoveredLoginFailureText();
  return plan;
}

}  // namespace

LoginPlan PlanUserLogin(const LoginForm& form, const KnownUser& user) {
  LoginPlan plan = form.enteredByHand ? PlanEnteredByHand(form, user) : PlanDiscovered(form, user);
  const std::string note = RecordKeyLoginNote(form.recordKeyIgnored);
  // The note is empty when record.key is used. Otherwise it joins the failure text, or a refusal
  // only at a discovered service when the password did not match. The in-use refusal and refusals
  // at services entered by hand never get it.
  if (!plan.refusal)
    plan.failureText += note;
  else if (!form.enteredByHand && !user.passwordMatches)
    plan.refusal->text += note;
  return plan;
}
