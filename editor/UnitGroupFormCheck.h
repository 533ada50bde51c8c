#pragma once
// The checks of the editor's OK, in their fixed order, on the form and a
// snapshot of the service: the first that fails gives its message box.
#include <functional>
#include <optional>
#include <string>

#include "editor/FormFailure.h"
#include "editor/NtpKeyText.h"
#include "editor/ServiceSnapshot.h"
#include "editor/UnitGroupForm.h"

// A Yes/No question of the checks; the answer may change the form.
struct FormQuestion {
  std::string title;
  std::string text;
};
using FormAsk = std::function<bool(const FormQuestion&)>;

struct FormCheck {
  std::optional<FormFailure> failure;  // none: the form may be saved
  NtpKeyTable keys{};                  // the NTP keys read from the keys box
};

// Every check of the form, in order: addressing (units, MAC, the Main page's
// choices, IP), the group's settings, the Special page, then the page of the
// group's mode. A choice that shows no item for the group's stored value is
// refused among its page's fields wherever the page shows it, naming that
// value: the editor saves what it shows.
FormCheck ValidateUnitGroupForm(UnitGroupForm& form, const ServiceSnapshot& service, const FormAsk& ask);

// The steps by page, each giving its first refusal.
std::optional<FormFailure> CheckUnitsAndMac(const MainForm& main, const ServiceSnapshot& service);
// The Main page's choices that could not show the stored value (no
// selection): simulation mode, interface, MAC cache, protocol.
std::optional<FormFailure> CheckMainChoices(const MainForm& main);
std::optional<FormFailure> CheckIpAddressing(const MainForm& main, const ServiceSnapshot& service);
std::optional<FormFailure> CheckGroupSettings(const MainForm& main);
std::optional<FormFailure> CheckSpecialPage(const SpecialForm& special);
std::optional<FormFailure> CheckNtpPage(const NtpForm& ntp, int protocol, NtpKeyTable& keys);
