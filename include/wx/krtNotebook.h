#pragma once
#include <wx/notebook.h>

// A notebook that lets the mouse wheel through only over its selected page,
// so that the wheel never flips through the tabs.
class krtNotebook : public wxNotebook {
 public:
  using wxNotebook::wxNotebook;

  // The width at which every tab of the row shows. GTK scrolls a row that
  // is wider than the notebook, and the tabs past its arrows are out of
  // sight; a notebook's best size goes by its pages only.
  int GetTabRowWidth() const;

 private:
  void OnMouseWheel(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};
