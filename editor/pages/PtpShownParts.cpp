/*
 * Stores the rows and windows that the PTP pages keep by PtpShown slot, and applies the rules'
 * visibility to them, laying out again each page whose parts changed.
 */
#include "editor/pages/PtpShownParts.h"

#include <wx/sizer.h>
#include <wx/window.h>

#include "editor/pages/PageHost.h"

namespace {

// This relies on the enum order: QualityV1Block starts the Quality parts, C37Block2017 starts the
// C37.238 parts, and CustomFrameRateRow starts the SMPTE parts. Everything before QualityV1Block
// is on the main PTP page.
UnitGroupDialogPage PageOf(PtpShown what) {
  if (what < PtpShown::QualityV1Block) return kPagePTP;
  if (what < PtpShown::C37Block2017) return kPagePTPQuality;
  if (what < PtpShown::CustomFrameRateRow) return kPagePTPC37238;
  return kPagePTPSMPTE;
}

}  // namespace

void PtpShownParts::Keep(PtpShown which, wxWindow* window) { windows[size_t(which)] = window; }

void PtpShownParts::Apply(const PtpVisibility& visibility, PageHost& host) const {
  for (size_t i = 0; i < size_t(PtpShown::Count); ++i) {
    wxSizer* row = rows[i];
    // An empty slot, or a row already in the wanted state, is left alone. A row counts as shown if
    // any of its items is shown.
    if (!row || row->AreAnyItemsShown() == visibility.shown.test(i)) continue;
    row->ShowItems(visibility.shown.test(i));
    // A page is laid out again for each part that changed, so a page can be laid out more than
    // once in one pass.
    host.LayOutPage(PageOf(PtpShown(i)));
  }
  for (size_t i = 0; i < size_t(PtpShown::Count); ++i) {
    wxWindow* window = windows[i];
    if (!window || window->IsShown() == visibility.shown.test(i)) continue;
    window->Show(visibility.shown.test(i));
    host.LayOutPage(PageOf(PtpShown(i)));
  }
}
