#pragma once
// What the service preferences hold that no control shows whole: the
// working copy and the connection it was loaded from. A friend of the
// dialog, for the tests only.
#include "prefs/KRTRCDaemonPreferencesDialog.h"

struct ServicePreferencesTestAccess {
  static const ServiceWorkingCopy& WorkingCopy(const KRTRCDaemonPreferencesDialog& dialog) { return dialog.copy; }
  static KRTRemoteConnection* Connection(const KRTRCDaemonPreferencesDialog& dialog) { return dialog.connection; }
};
