#pragma once
#include <wx/krtWx.h>

#include "editor/KRTRCUnitGroupDialog.h"

// What the group editor's tests read of it beyond its controls' ids: its
// notebook and pages (each a window that scrolls its rows when the dialog is
// lower than they are), whether it edits a group or adds one, and whether
// the controlled-master editor of the PTP ULB page is open, which keeps the
// user on that page.
class UnitGroupDialogTestAccess {
 public:
  static krtNotebook* Notebook(const KRTRCUnitGroupDialog& dialog) { return dialog.notebook; }
  static ScrolledPage* PagePanel(const KRTRCUnitGroupDialog& dialog, UnitGroupDialogPage page) {
    return dialog.pagePanels[page];
  }
  static bool IsEdit(const KRTRCUnitGroupDialog& dialog) { return dialog.edit; }
  static bool IsControllerEditorOpen(const KRTRCUnitGroupDialog& dialog) { return dialog.ulbPage.IsEditorOpen(); }
};
