/*
 * Measures the full tab row through GTK calls looked up at run time, and stops mouse-wheel events
 * whose pointer is not over the selected page.
 */
#include "wx/krtNotebook.h"

#include <wx/utils.h>

#include "wx/krtKitLogic.h"
#include "wx/krtToolkitCalls.h"

wxBEGIN_EVENT_TABLE(krtNotebook, wxNotebook)
  EVT_MOUSEWHEEL(krtNotebook::OnMouseWheel)
wxEND_EVENT_TABLE()

// GTK's own answer, with the theme's padding of every tab: the width the
// notebook asks for while its row may not scroll.
int krtNotebook::GetTabRowWidth() const {
  const auto getScrollable = krtGtkNotebookGetScrollable.Get();
  const auto setScrollable = krtGtkNotebookSetScrollable.Get();
  const auto preferredWidth = krtGtkWidgetGetPreferredWidth.Get();
  void* notebook = GetHandle();
  // Returns 0 when the native handle or any of the three calls is unavailable.
  if (!notebook || !getScrollable || !setScrollable || !preferredWidth) return 0;
  const int scrollable = getScrollable(notebook);
  // The row stops scrolling only for the measurement, and its setting is restored right after, so
  // the shown notebook keeps its behaviour.
  setScrollable(notebook, 0);
  int minimum = 0, natural = 0;
  preferredWidth(notebook, &minimum, &natural);
  setScrollable(notebook, scrollable);
  return minimum;
}

void krtNotebook::OnMouseWheel(wxMouseEvent& event) {
  const int selection = GetSelection();
  wxWindow* page = selection == wxNOT_FOUND ? nullptr : GetPage(selection);
  // With no page, or with the pointer outside it, the event is not skipped and so goes no further.
  if (page == nullptr) return;
  const wxPoint cursor = wxGetMousePosition();
  const wxPoint origin = page->ClientToScreen(wxPoint(0, 0));
  const wxSize size = page->GetSize();
  if (krtPointInPage(cursor.x, cursor.y, origin.x, origin.y, size.x, size.y)) event.Skip();
}
