/*
 * Thin lookups that return each login dialog control by its window id, cast to the control class a
 * test expects, so a test can read or fill in what a user would.
 */
#pragma once
// What a user fills in on the login dialog, found by the dialog's window ids
// as the toolkit finds them.
#include <wx/krtWx.h>

#include "app/KRTRCDaemonConnectDialog.h"

// Finds the dialog's child window with `id` and casts it down: the result is null when no window
// has that id or when it is not a `Control`, so callers must check it before use.
template <typename Control>
Control* ConnectControl(const KRTRCDaemonConnectDialog* dialog, wxWindowID id) {
  return dynamic_cast<Control*>(dialog->FindWindow(id));
}

// Each accessor pairs one dialog id with the control class it is expected to be; a mismatched
// class gives null rather than a wrongly typed pointer.
inline krtCheckBox* AnonymousBoxOf(const KRTRCDaemonConnectDialog* dialog) {
  return ConnectControl<krtCheckBox>(dialog, KRTRCDaemonConnectDialog::kAnonymousId);
}
inline krtTextCtrl* PortFieldOf(const KRTRCDaemonConnectDialog* dialog) {
  return ConnectControl<krtTextCtrl>(dialog, KRTRCDaemonConnectDialog::kPortId);
}
inline krtChoice* TypeChoiceOf(const KRTRCDaemonConnectDialog* dialog) {
  return ConnectControl<krtChoice>(dialog, KRTRCDaemonConnectDialog::kTypeId);
}
inline krtChoice* NameChoiceOf(const KRTRCDaemonConnectDialog* dialog) {
  return ConnectControl<krtChoice>(dialog, KRTRCDaemonConnectDialog::kNameChoiceId);
}
inline krtTextCtrl* PrivateNameFieldOf(const KRTRCDaemonConnectDialog* dialog) {
  return ConnectControl<krtTextCtrl>(dialog, KRTRCDaemonConnectDialog::kPrivateNameId);
}
inline krtTextCtrl* PublicNameFieldOf(const KRTRCDaemonConnectDialog* dialog) {
  return ConnectControl<krtTextCtrl>(dialog, KRTRCDaemonConnectDialog::kPublicNameId);
}
inline krtTextCtrl* PasswordFieldOf(const KRTRCDaemonConnectDialog* dialog) {
  return ConnectControl<krtTextCtrl>(dialog, KRTRCDaemonConnectDialog::kPasswordId);
}
