#include "wx/krtNotebook.h"

#include <wx/utils.h>

#include "wx/krtKitLogic.h"

wxBEGIN_EVENT_TABLE(krtNotebook, wxNotebook)
  EVT_MOUSEWHEEL(krtNotebook::OnMouseWheel)
wxEND_EVENT_TABLE()

void krtNotebook::OnMouseWheel(wxMouseEvent& event) {
  const int selection = GetSelection();
  wxWindow* page = selection == wxNOT_FOUND ? nullptr : GetPage(selection);
  if (page == nullptr) return;
  const wxPoint cursor = wxGetMousePosition();
  const wxPoint origin = page->ClientToScreen(wxPoint(0, 0));
  const wxSize size = page->GetSize();
  if (krtPointInPage(cursor.x, cursor.y, origin.x, origin.y, size.x, size.y)) event.Skip();
}
