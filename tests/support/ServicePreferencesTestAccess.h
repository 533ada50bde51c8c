#pragma once
// What the service preferences hold that no control shows whole: the
// working copy and the connection it was loaded from; and a stand-in for
// the toolkit's file dialog behind the file buttons. A friend of the
// dialog, for the tests only.
#include <utility>

#include "prefs/KRTRCDaemonPreferencesDialog.h"

struct ServicePreferencesTestAccess {
  static const ServiceWorkingCopy& WorkingCopy(const KRTRCDaemonPreferencesDialog& dialog) { return dialog.copy; }
  static KRTRemoteConnection* Connection(const KRTRCDaemonPreferencesDialog& dialog) { return dialog.connection; }
  static void SetFileChooser(KRTRCDaemonPreferencesDialog& dialog, FileChooser chooser) {
    dialog.chooseFile = std::move(chooser);
  }
};
