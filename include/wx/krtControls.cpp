/*
 * Defines the event tables that route each kit control's erase event to its empty handler, and
 * widens a static text's best size so its label fits.
 */
#include "wx/krtControls.h"

#include <algorithm>

#define KRT_UNERASED_EVENT_TABLE(Class, Base)       \
  wxBEGIN_EVENT_TABLE(Class, Base)                  \
    EVT_ERASE_BACKGROUND(Class::OnEraseBackground)  \
  wxEND_EVENT_TABLE()

KRT_UNERASED_EVENT_TABLE(krtButton, wxButton)
KRT_UNERASED_EVENT_TABLE(krtChoice, wxChoice)
KRT_UNERASED_EVENT_TABLE(krtTextCtrl, wxTextCtrl)
KRT_UNERASED_EVENT_TABLE(krtStaticText, wxStaticText)
KRT_UNERASED_EVENT_TABLE(krtStaticBitmap, wxStaticBitmap)
KRT_UNERASED_EVENT_TABLE(krtGrid, wxGrid)
KRT_UNERASED_EVENT_TABLE(krtBitmapButton, wxBitmapButton)
#undef KRT_UNERASED_EVENT_TABLE

wxSize krtStaticText::DoGetBestSize() const {
  const wxSize native = wxStaticText::DoGetBestSize();
  const wxString label = GetLabelText();
  if (label.empty()) return native;
  const wxSize text = GetTextExtent(label);
  // The native size stays the floor in both directions: native 40x17 with a text extent of 45x16
  // gives 46x17.
  return wxSize(std::max(native.x, text.x + 1), std::max(native.y, text.y));
}
