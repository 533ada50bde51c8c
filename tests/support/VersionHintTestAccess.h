#pragma once
#include <utility>

#include <wx/krtWx.h>

#include "app/KRTRCVersionHintDialog.h"

// The "Outdated" box's title and link note, which carry no id of their own,
// and the desktop it hands its links to.
class VersionHintTestAccess {
 public:
  static krtStaticText* TitleText(const KRTRCVersionHintDialog& dialog) { return dialog.titleText; }
  // Empty until a link could not be opened.
  static krtStaticText* LinkNote(const KRTRCVersionHintDialog& dialog) { return dialog.linkNote; }
  static void SetLinkOpener(KRTRCVersionHintDialog& dialog, KRTRCVersionHintDialog::LinkOpener opener) {
    dialog.linkOpener = std::move(opener);
  }
};
